#pragma once

#include "platform/render/MaterialRenderer.h"
#include "platform/render/ShapeProfile.h"

#include <memory>
#include <vector>

namespace pw {

// A closed shape through its control points (in the object's space), smoothed as a Catmull-Rom
// spline, filled and outlined in the style of its profile. Changing the profile restyles it at
// the next draw.
class SplineShapeRenderer : public MaterialRenderer {
    PW_TYPE(SplineShapeRenderer)
public:
    std::vector<Vec2> Points;
    AssetRef<ShapeProfile> Profile;
    // Line pieces drawn between two control points; 1 draws straight edges.
    int Subdivisions = 8;

    static void Describe(TypeBuilder<SplineShapeRenderer>& t);

    void SetProfile(std::shared_ptr<ShapeProfile> profile) {
        Profile = AssetRef<ShapeProfile>(std::move(profile));
    }
    const std::shared_ptr<ShapeProfile>& GetProfile() const { return Profile.Shared(); }

    // The smoothed outline in the object's space.
    std::vector<Vec2> Outline() const;
    // Whether a point in the object's space lies inside the shape.
    bool Contains(Vec2 local) const;

    void Submit(Renderer& renderer) override;
    Bounds GetBounds() const override;
};

// Triangles (index triples) covering a simple polygon, by ear clipping.
std::vector<std::uint32_t> TriangulatePolygon(const std::vector<Vec2>& polygon);

} // namespace pw
