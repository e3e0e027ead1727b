#pragma once

#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"

#include <string>
#include <vector>

namespace pw {

// What a ShapeDescription draws; see its fields for what each kind reads.
enum class ShapeKind { Circle, RoundedRect, Polygon, Line, Bubble, Face };
PW_ENUM(ShapeKind, {"Circle", 0}, {"RoundedRect", 1}, {"Polygon", 2}, {"Line", 3}, {"Bubble", 4}, {"Face", 5})

// The expression of a Face shape: its mouth, and how tall its eyes are.
enum class FaceMood { Smile, Frown, Flat, Surprised };
PW_ENUM(FaceMood, {"Smile", 0}, {"Frown", 1}, {"Flat", 2}, {"Surprised", 3})

// A kind named in data that is none of the above: reported where it was read, then drawn as
// nothing (never as the default circle), and never kept in the art cache.
inline constexpr ShapeKind UnreadShapeKind = static_cast<ShapeKind>(-1);

// Shape kinds read as enum names do, except that a name that is not a kind leaves
// UnreadShapeKind behind, so the shape is skipped rather than drawn as a circle.
template <> struct Serializer<ShapeKind> {
    static bool Read(const Value& v, ShapeKind& out, ReadContext& rc) {
        if (v.is_string()) {
            for (const EnumEntry& e : PwEnumEntries(static_cast<ShapeKind*>(nullptr))) {
                if (v.get<std::string>() == e.Name) {
                    out = static_cast<ShapeKind>(e.Number);
                    return true;
                }
            }
        }
        rc.Error("unknown shape kind " + v.dump() +
                 "; the kinds are Circle, RoundedRect, Polygon, Line, Bubble and Face");
        out = UnreadShapeKind;
        return false;
    }
    static Value Write(const ShapeKind& v, WriteContext&) {
        for (const EnumEntry& e : PwEnumEntries(static_cast<ShapeKind*>(nullptr))) {
            if (e.Number == static_cast<long long>(v)) {
                return e.Name;
            }
        }
        return static_cast<long long>(v);
    }
    static std::string TypeName() { return "ShapeKind"; }
};

// One drawn shape of a ShapeSprite. Coordinates are pixels of the picture, y down.
struct ShapeDescription {
    // Circle (Center, Radius; or an ellipse with Size), RoundedRect (Center, Size, Radius),
    // Polygon (Points), Line (Points, an open stroke of OutlineWidth), Bubble (a rounded body at
    // Center with Size and Radius and a tail whose tip is Tail, TailWidth wide at the body) or
    // Face (a head circle at Center with Radius, two eyes and a mouth of Mood).
    ShapeKind Kind = ShapeKind::Circle;
    Vec2 Center{0.0f};
    Vec2 Size{0.0f};
    float Radius = 0.0f;
    float Rotation = 0.0f; // degrees, clockwise on the picture
    std::vector<Vec2> Points;
    Vec2 Tail{0.0f};
    float TailWidth = 24.0f;
    FaceMood Mood = FaceMood::Smile;
    pw::Color Fill = pw::Color::White();
    pw::Color Outline{0.13f, 0.12f, 0.11f, 1.0f};
    float OutlineWidth = 3.0f; // pixels; 0: no outline

    static void Describe(RecordBuilder<ShapeDescription>& r);
};

// A sprite drawn at load from shape descriptions, with a hand-drawn look: outlines wobble a
// little, fills carry a faint paper grain. As a content file:
// {"type": "ShapeSprite", "Size": [256, 128], "Shapes": [{"Kind": "Bubble", ...}], "Wobble": 1.5}
class ShapeSprite : public Sprite {
    PW_TYPE(ShapeSprite)
public:
    // Picture size in pixels.
    Vec2 Size{128.0f, 128.0f};
    std::vector<ShapeDescription> Shapes;
    // Largest outline displacement in pixels; 0 draws exact shapes.
    float Wobble = 1.2f;
    // Strength of the paper grain in fills, 0..1.
    float Grain = 0.04f;
    int Seed = 1;
    pw::Color Background = pw::Color::Clear();

    static void Describe(TypeBuilder<ShapeSprite>& t);
    void OnLoaded() override;

    // Draws the shapes into a new texture and makes this sprite show it whole. Shapes of an
    // unknown kind are skipped after one logged error naming the file and the shape's index.
    void Rasterise();
};

// Draws the shapes into texture (blending over what is there), with the hand-drawn look.
void DrawShapes(Texture& texture, const std::vector<ShapeDescription>& shapes, float wobble, float grain,
                int seed, const std::string& source);

} // namespace pw
