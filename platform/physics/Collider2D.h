#pragma once

#include "platform/core/Component.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace pw {

class Physics2D;
class Rigidbody2D;

// A world-space axis-aligned box.
struct Bounds2D {
    Vec2 Min{0.0f};
    Vec2 Max{0.0f};
    Vec2 Center() const { return (Min + Max) * 0.5f; }
    Vec2 Size() const { return Max - Min; }
    Vec2 Extents() const { return (Max - Min) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= Min.x && p.y >= Min.y && p.x <= Max.x && p.y <= Max.y; }
    // "Center: (x, y), Extents: (x, y)" with two decimals, for log lines.
    std::string ToString() const;
};

// Builds a collider's fixtures: points in the collider object's local space (z = 0) go to the
// body's frame through the object's world transform, so position, rotation and scale count.
class ShapeBuilder {
public:
    virtual ~ShapeBuilder() = default;
    // A convex or concave simple polygon; degenerate ones are skipped.
    virtual void Polygon(const std::vector<Vec2>& localPoints) = 0;
    virtual void Circle(Vec2 localCenter, float localRadius) = 0;
};

// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its object
// or its parents; without one it is static. Its object's layer and the project's collision
// matrix decide what it meets; its object's tag is what others compare. The component's
// enabled flag switches it on and off. Field changes take effect at the next step or query.
class Collider2D : public Component {
    PW_TYPE(Collider2D)
public:
    bool IsBehaviour() const override { return false; }
    bool IsTrigger = false; // reports overlaps as trigger messages and does not push
    Vec2 Offset{0.0f};      // local units from the object's origin
    float Friction = 0.4f;
    float Bounciness = 0.0f; // 0 no bounce, 1 keeps all speed

    static void Describe(TypeBuilder<Collider2D>& t);

    // The body it moves with, or nullptr when static (or not simulated).
    Rigidbody2D* AttachedBody() const;
    // World bounds of its shapes; empty at the origin while it is not simulated.
    Bounds2D Bounds();
    bool IsTouching(Collider2D& other);
    bool OverlapPoint(Vec2 worldPoint);

    void OnEnable() override;
    void OnDisable() override;

    // For the physics package.
    std::uint64_t Serial() const { return _serial; }
    const std::vector<b2Fixture*>& Fixtures() const { return _fixtures; }
    void FixtureGone(b2Fixture* fixture);
    // Rebuilds the fixtures when a field, the owner, the scale or the layer changed.
    // Returns the body whose mass must be recomputed, if any.
    Rigidbody2D* Reconcile();
    bool FollowObject(); // static colliders follow their object
    void DropFixtures();
    // Whether a component of its object, or of its body's object, may take physics messages
    // (any behaviour but a joint).
    bool HasReceivers();

protected:
    virtual void AddShapes(ShapeBuilder& builder) const = 0;
    // The shape's own fields, to notice changes.
    virtual void ShapeKey(std::vector<float>& key) const = 0;

private:
    void Build(Rigidbody2D* owner);
    Physics2D* _physics = nullptr;
    std::uint64_t _serial = 0;
    std::vector<b2Fixture*> _fixtures;
    b2Body* _staticBody = nullptr;
    Rigidbody2D* _owner = nullptr;
    b2Body* _ownerBody = nullptr;
    bool _built = false;
    bool _dirty = true;
    std::vector<float> _key;
    std::vector<float> _scratch;
    bool _hasReceivers = false;
    bool _receiversKnown = false;
    std::array<std::uintptr_t, 6> _receiversSeen{};
    Vec2 _objectPosition{0.0f};
    float _objectAngle = 0.0f;
};

// Whether a component may take physics messages: the parts that only give an object its looks
// and its body (renderers, colliders, rigid bodies, joints) have none, and are passed over.
bool TakesPhysicsMessages(const Component& component);

// An axis-aligned box in the object's space.
class BoxCollider2D : public Collider2D {
    PW_TYPE(BoxCollider2D)
public:
    Vec2 Size{1.0f, 1.0f};
    static void Describe(TypeBuilder<BoxCollider2D>& t) { t.Field("Size", &BoxCollider2D::Size); }

protected:
    void AddShapes(ShapeBuilder& builder) const override;
    void ShapeKey(std::vector<float>& key) const override;
};

class CircleCollider2D : public Collider2D {
    PW_TYPE(CircleCollider2D)
public:
    float Radius = 0.5f; // scaled by the larger of the object's x and y scale
    static void Describe(TypeBuilder<CircleCollider2D>& t) { t.Field("Radius", &CircleCollider2D::Radius); }

protected:
    void AddShapes(ShapeBuilder& builder) const override;
    void ShapeKey(std::vector<float>& key) const override;
};

enum class CapsuleDirection { Vertical = 0, Horizontal = 1 };
PW_ENUM(CapsuleDirection, {"Vertical", 0}, {"Horizontal", 1})

// A box with round ends: Size is the whole extent, the ends are half circles across the
// smaller side.
class CapsuleCollider2D : public Collider2D {
    PW_TYPE(CapsuleCollider2D)
public:
    Vec2 Size{0.5f, 1.0f};
    CapsuleDirection Direction = CapsuleDirection::Vertical;
    static void Describe(TypeBuilder<CapsuleCollider2D>& t);

protected:
    void AddShapes(ShapeBuilder& builder) const override;
    void ShapeKey(std::vector<float>& key) const override;
};

// A simple polygon (convex or not) given by its corners in order.
class PolygonCollider2D : public Collider2D {
    PW_TYPE(PolygonCollider2D)
public:
    std::vector<Vec2> Points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    static void Describe(TypeBuilder<PolygonCollider2D>& t) { t.Field("Points", &PolygonCollider2D::Points); }

protected:
    void AddShapes(ShapeBuilder& builder) const override;
    void ShapeKey(std::vector<float>& key) const override;
};

} // namespace pw
