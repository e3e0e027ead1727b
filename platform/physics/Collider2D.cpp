/*
 * Builds Box2D fixtures from collider components and keeps them in step with the scene. Reconcile
 * compares a key of the collider's values and its owning body with what was last built, and on a
 * difference drops the fixtures and calls Build. Build attaches the shapes, through
 * FixtureBuilder, to the nearest simulated Rigidbody2D or else to a static body of the collider's
 * own, which FollowObject then moves with the object. Bounds, OverlapPoint and IsTouching answer
 * from those fixtures, whose user data points back to the collider.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace pw {

PW_COMPONENT(Collider2D, Component)
PW_COMPONENT(BoxCollider2D, Collider2D)
PW_COMPONENT(CircleCollider2D, Collider2D)
PW_COMPONENT(CapsuleCollider2D, Collider2D)
PW_COMPONENT(PolygonCollider2D, Collider2D)

namespace {

// Shoelace formula: positive for counter-clockwise points, negative for clockwise. The square
// (0,0), (1,0), (1,1), (0,1) gives 1. An empty list gives 0, as the loop does not run.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        a += p[j].x * p[i].y - p[i].x * p[j].y;
    }
    return a * 0.5f;
}

// Compares the turn direction at each corner; a change of sign means a dent. Nearly straight
// corners are skipped, so extra points along an edge do no harm, and either winding is accepted.
bool IsConvex(const std::vector<Vec2>& p) {
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::abs(cross) < 1e-9f) {
            continue;
        }
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) {
            return false;
        }
        sign = s;
    }
    return true;
}

// Expects a counter-clockwise triangle; a point on an edge counts as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto cross = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon into triangles.
std::vector<std::vector<Vec2>> Triangulate(std::vector<Vec2> p) {
    std::vector<std::vector<Vec2>> out;
    // Each round clips one corner, so a pentagon yields two ears plus the remaining triangle. The
    // guard bounds the rounds.
    int guard = 0;
    while (p.size() > 3 && guard++ < 1000) {
        bool clipped = false;
        for (std::size_t i = 0; i < p.size(); ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // A corner that is flat or turns inward cannot be an ear of a counter-clockwise
            // outline.
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 1e-9f) {
                continue;
            }
            bool empty = true;
            for (std::size_t k = 0; k < p.size() && empty; ++k) {
                // Compared by value, so a second point at the same place as a corner of the ear
                // does not block it.
                if (p[k] != a && p[k] != b && p[k] != c && InTriangle(p[k], a, b, c)) {
                    empty = false;
                }
            }
            if (!empty) {
                continue;
            }
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // With no ear left to clip, the loop ends and the triangles found so far are returned.
        if (!clipped) {
            break;
        }
    }
    if (p.size() == 3) {
        out.push_back(p);
    }
    return out;
}

// Whether Box2D can take the points as one convex polygon (its hull must not be degenerate).
bool Solid(const std::vector<Vec2>& p) {
    if (p.size() < 3 || p.size() > b2_maxPolygonVertices) {
        return false;
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (std::size_t j = i + 1; j < p.size(); ++j) {
            // Box2D merges points that nearly coincide, which could leave fewer than the three it
            // needs.
            if (glm::length(p[i] - p[j]) < b2_linearSlop) {
                return false;
            }
        }
    }
    return std::abs(SignedArea(p)) > 1e-5f;
}

// Converts local shapes into the body's frame and creates fixtures from them. It keeps references
// to the definition and the output list, so it must not outlive the Build call that owns them.
class FixtureBuilder : public ShapeBuilder {
public:
    FixtureBuilder(const Object& object, b2Body* body, const b2FixtureDef& def, std::vector<b2Fixture*>& out)
        : _object(object), _toWorld(object.LocalToWorld()), _body(body), _def(def), _out(out) {}

    void Polygon(const std::vector<Vec2>& localPoints) override {
        std::vector<Vec2> p;
        for (Vec2 lp : localPoints) {
            p.push_back(ToBody(lp));
        }
        if (p.size() < 3) {
            return;
        }
        // Tried first, so a plain rectangle is made from its centre and half sizes rather than
        // from a point list.
        if (AddBox(p)) {
            return;
        }
        // Triangulate and InTriangle rely on counter-clockwise order, which a clockwise point list
        // or a mirroring scale would break.
        if (SignedArea(p) < 0) {
            std::reverse(p.begin(), p.end());
        }
        // Box2D limits the vertices of one polygon, so a convex outline with more of them is cut
        // into triangles too.
        if (IsConvex(p) && p.size() <= b2_maxPolygonVertices) {
            Add(p);
            return;
        }
        for (auto& triangle : Triangulate(p)) {
            Add(triangle);
        }
    }

    void Circle(Vec2 localCenter, float localRadius) override {
        Vec3 s = _object.WorldScale();
        // A circle cannot become an ellipse, so the larger axis scale wins: radius 0.5 at scale
        // (2, -3) gives 1.5.
        float r = localRadius * std::max(std::abs(s.x), std::abs(s.y));
        if (r <= 0.0f) {
            return;
        }
        b2CircleShape shape;
        Vec2 c = ToBody(localCenter);
        shape.m_p.Set(c.x, c.y);
        shape.m_radius = r;
        b2FixtureDef def = _def;
        def.shape = &shape;
        // CreateFixture clones the shape, so the local one may go out of scope afterwards.
        _out.push_back(_body->CreateFixture(&def));
    }

private:
    // The body-frame point of a local one, reached from the object's origin, so that a shape
    // far from the world's origin keeps its exact size (for a collider on the body's own
    // object that origin is the body's position).
    Vec2 ToBody(Vec2 local) const {
        // The 3x3 part applies rotation and scale without translation, giving the offset from the
        // object's origin.
        Vec3 arm = glm::mat3(_toWorld) * Vec3(local, 0.0f);
        b2Vec2 p = _body->GetPosition();
        // The two origins are subtracted before the small arm is added, so large coordinates
        // cancel first and the arm loses no digits.
        b2Vec2 d(_toWorld[3].x - p.x + arm.x, _toWorld[3].y - p.y + arm.y);
        // Undoes the body's rotation: for a body turned by 90 degrees, the world offset (0, 1)
        // becomes (1, 0).
        b2Vec2 b = b2MulT(_body->GetTransform().q, d);
        return {b.x, b.y};
    }
    // An axis-aligned rectangle becomes a Box2D box, as made by SetAsBox.
    bool AddBox(const std::vector<Vec2>& p) {
        if (p.size() != 4) {
            return false;
        }
        Vec2 lo = p[0], hi = p[0];
        for (Vec2 v : p) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        for (Vec2 v : p) {
            // Each point must lie exactly on a corner of the bounds. A rectangle turned against
            // the body fails here and is built as a convex polygon instead.
            if ((v.x != lo.x && v.x != hi.x) || (v.y != lo.y && v.y != hi.y)) {
                return false;
            }
        }
        // Four distinct corners.
        for (std::size_t i = 0; i < 4; ++i) {
            for (std::size_t j = i + 1; j < 4; ++j) {
                if (p[i] == p[j]) {
                    return false;
                }
            }
        }
        if (hi.x - lo.x < b2_linearSlop || hi.y - lo.y < b2_linearSlop) {
            return false;
        }
        b2PolygonShape shape;
        Vec2 c = (lo + hi) * 0.5f;
        shape.SetAsBox((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, b2Vec2(c.x, c.y), 0.0f);
        b2FixtureDef def = _def;
        def.shape = &shape;
        _out.push_back(_body->CreateFixture(&def));
        return true;
    }
    // A shape Box2D could not take is skipped silently, so a collider can end up with no fixtures.
    void Add(const std::vector<Vec2>& p) {
        if (!Solid(p)) {
            return;
        }
        b2Vec2 v[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < p.size(); ++i) {
            v[i].Set(p[i].x, p[i].y);
        }
        b2PolygonShape shape;
        shape.Set(v, static_cast<int32>(p.size()));
        b2FixtureDef def = _def;
        def.shape = &shape;
        _out.push_back(_body->CreateFixture(&def));
    }

    const Object& _object;
    Mat4 _toWorld;
    b2Body* _body;
    const b2FixtureDef& _def;
    std::vector<b2Fixture*>& _out;
};

// The nearest simulated body on the object or its parents.
Rigidbody2D* OwnerOf(const Object& object) {
    for (const Object* o = &object; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            Rigidbody2D* b = Rigidbody2D::Of(*c);
            // A body that is disabled or has no Box2D body is passed over, and the search goes on
            // up the parents.
            if (b != nullptr && !b->IsDestroyed() && b->Body() != nullptr && b->IsActiveAndEnabled()) {
                return b;
            }
        }
    }
    return nullptr;
}

bool HasReceiver(const Object& object) {
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyed() && TakesPhysicsMessages(*c)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool TakesPhysicsMessages(const Component& component) {
    if (!component.IsBehaviour()) {
        return false;
    }
    const TypeInfo& joint = Joint2D::StaticType();
    // Walking the base types also excludes components derived from Joint2D.
    for (const TypeInfo* t = &component.GetType(); t != nullptr; t = t->Base) {
        if (t == &joint) {
            return false;
        }
    }
    return true;
}

std::string Bounds2D::ToString() const {
    char text[128];
    Vec2 c = Center(), e = Extents();
    std::snprintf(text, sizeof text, "Center: (%.2f, %.2f), Extents: (%.2f, %.2f)", c.x, c.y, e.x, e.y);
    return text;
}

void Collider2D::Describe(TypeBuilder<Collider2D>& t) {
    t.Field("IsTrigger", &Collider2D::IsTrigger)
        .Field("Offset", &Collider2D::Offset)
        .Field("Friction", &Collider2D::Friction)
        .Field("Bounciness", &Collider2D::Bounciness);
}

void Collider2D::OnEnable() {
    _physics = &GetWorld().Get<Physics2D>();
    // The serial is taken once and kept when the collider is disabled and enabled again.
    if (_serial == 0) {
        _serial = _physics->NextSerial();
    }
    // No fixture is made here; the flag makes the next Reconcile build them.
    _dirty = true;
    _physics->Add(*this);
}

void Collider2D::OnDisable() {
    if (_physics == nullptr) {
        return;
    }
    _physics->Remove(*this);
    DropFixtures();
}

// Returns the collider to its unbuilt state. The owner is read first, so that it can still be told
// of the lost mass after the fixtures are gone.
void Collider2D::DropFixtures() {
    Rigidbody2D* owner = _owner;
    // Walks a copy, so the loop holds even if _fixtures changes meanwhile, as FixtureGone would
    // change it.
    for (b2Fixture* f : std::vector<b2Fixture*>(_fixtures)) {
        f->GetBody()->DestroyFixture(f);
    }
    _fixtures.clear();
    if (_staticBody != nullptr) {
        _physics->Box2D().DestroyBody(_staticBody);
        _staticBody = nullptr;
    }
    if (owner != nullptr && owner->Body() != nullptr) {
        owner->MassChanged();
    }
    _owner = nullptr;
    _ownerBody = nullptr;
    _built = false;
    _dirty = true;
}

// Forgets a fixture without destroying it. The fixture must still know its body here; if that is
// the owner's, both owner pointers are cleared so that AttachedBody does not return a body that is
// going away.
void Collider2D::FixtureGone(b2Fixture* fixture) {
    std::erase(_fixtures, fixture);
    _dirty = true;
    if (fixture->GetBody() == _ownerBody) {
        _ownerBody = nullptr;
        _owner = nullptr;
    }
}

// Returns the owner whose shapes were rebuilt, or null when nothing changed or the collider now
// stands on its own static body.
Rigidbody2D* Collider2D::Reconcile() {
    Rigidbody2D* owner = nullptr;
    if (_built && !_dirty && _owner != nullptr && !_fixtures.empty() &&
        &_owner->GetObject() == &GetObject() && !GetObject().Components().empty() &&
        GetObject().Components().front().get() == _owner) {
        // A body of its own object, and the first component there: none can be nearer, and it is
        // still simulated (its fixtures would have gone with its Box2D body).
        owner = _owner;
    } else {
        owner = OwnerOf(GetObject());
    }
    // The key is built in a kept buffer: this runs for every collider every step.
    std::vector<float>& key = _scratch;
    key.clear();
    ShapeKey(key);
    Vec3 s = GetObject().WorldScale();
    // Shared values follow those of the shape. The layer is included because the contact filter
    // depends on it, and new fixtures make Box2D decide their contacts afresh.
    key.insert(key.end(), {IsTrigger ? 1.0f : 0.0f, Offset.x, Offset.y, Friction, Bounciness, s.x, s.y,
                           static_cast<float>(GetObject().Layer())});
    // The same Rigidbody2D may have a new Box2D body, so that pointer is compared as well as the
    // component.
    if (!_dirty && _built && owner == _owner && (owner == nullptr || owner->Body() == _ownerBody) &&
        key == _key) {
        return nullptr;
    }
    // Read before DropFixtures, which clears _owner.
    Rigidbody2D* previous = _owner;
    DropFixtures();
    // Swapping leaves the old key's storage in the scratch buffer, ready for the next step.
    _key.swap(key);
    Build(owner);
    if (previous != nullptr && previous != owner && previous->Body() != nullptr) {
        previous->MassChanged();
    }
    return owner;
}

// Expects the earlier fixtures to be dropped already. Without an owner it creates a body from the
// default definition, which is static, and notes its pose for FollowObject.
void Collider2D::Build(Rigidbody2D* owner) {
    b2Body* body = nullptr;
    if (owner != nullptr) {
        body = owner->Body();
    } else {
        b2BodyDef def;
        Vec3 p = GetObject().Position();
        def.position.Set(p.x, p.y);
        def.angle = PlanarAngle(GetObject());
        _staticBody = _physics->Box2D().CreateBody(&def);
        body = _staticBody;
        _objectPosition = {p.x, p.y};
        _objectAngle = def.angle;
    }
    b2FixtureDef def;
    def.isSensor = IsTrigger;
    def.friction = std::max(0.0f, Friction);
    def.restitution = std::max(0.0f, Bounciness);
    // Triggers add no mass. At density 1 a solid box of 2 by 3 counts as 6 in Box2D's own mass
    // calculation.
    def.density = IsTrigger ? 0.0f : 1.0f;
    // Layers meet or not through the world's contact filter (all 32 of them; Box2D's own
    // filter bits are only 16).
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    FixtureBuilder builder(GetObject(), body, def, _fixtures);
    AddShapes(builder);
    _owner = owner;
    _ownerBody = owner != nullptr ? body : nullptr;
    // Set even when no fixture came out, so a degenerate shape is not built again until something
    // in its key or owner changes.
    _built = true;
    _dirty = false;
}

// Returns true if the static body was moved. A collider attached to a Rigidbody2D has no static
// body and moves with its owner.
bool Collider2D::FollowObject() {
    if (_staticBody == nullptr) {
        return false;
    }
    Vec3 p = GetObject().Position();
    float angle = PlanarAngle(GetObject());
    // Measured against the last pose applied, not the last one seen, so a slow drift adds up until
    // it passes the tolerance.
    if (std::abs(p.x - _objectPosition.x) < 1e-5f && std::abs(p.y - _objectPosition.y) < 1e-5f &&
        std::abs(angle - _objectAngle) < 1e-5f) {
        return false;
    }
    _staticBody->SetTransform(b2Vec2(p.x, p.y), angle);
    _objectPosition = {p.x, p.y};
    _objectAngle = angle;
    // Sleeping bodies would not notice a collider that moved onto them; wake what lies there.
    struct Wake : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) {
                f->GetBody()->SetAwake(true);
            }
            // True tells Box2D to go on with the query.
            return true;
        }
    } wake;
    for (b2Fixture* f : _fixtures) {
        b2AABB box;
        // Polygons and circles have a single child shape, hence index 0.
        f->GetShape()->ComputeAABB(&box, _staticBody->GetTransform(), 0);
        _physics->Box2D().QueryAABB(&wake, box);
    }
    return true;
}

// Tells whether the collider's object or its body's object holds a component that takes physics
// messages, and caches the answer.
bool Collider2D::HasReceivers() {
    Rigidbody2D* body = AttachedBody();
    const Object* objects[2] = {&GetObject(), nullptr};
    if (body != nullptr && &body->GetObject() != objects[0]) {
        objects[1] = &body->GetObject();
    }
    // The objects, how many components they hold and their last ones: components are added at
    // the end, so while these stay the same the objects hold the same components, and the
    // answer stands without visiting each component again.
    std::array<std::uintptr_t, 6> seen{};
    for (int i = 0; i < 2; ++i) {
        if (const Object* o = objects[i]) {
            // Slots 0 to 2 describe the collider's object and 3 to 5 the body's, which stay zero
            // when both are the same object or there is no body.
            seen[3 * i] = reinterpret_cast<std::uintptr_t>(o);
            seen[3 * i + 1] = o->Components().size();
            seen[3 * i + 2] =
                o->Components().empty() ? 0 : reinterpret_cast<std::uintptr_t>(o->Components().back().get());
        }
    }
    if (!_receiversKnown || seen != _receiversSeen) {
        _receiversSeen = seen;
        _receiversKnown = true;
        _hasReceivers = HasReceiver(*objects[0]) || (objects[1] != nullptr && HasReceiver(*objects[1]));
    }
    return _hasReceivers;
}

Rigidbody2D* Collider2D::AttachedBody() const {
    return _owner != nullptr && _ownerBody != nullptr ? _owner : nullptr;
}

// Sync runs first, so that the fixtures are current before they are measured. With no fixtures the
// result is a default Bounds2D.
Bounds2D Collider2D::Bounds() {
    if (_physics != nullptr) {
        _physics->Sync();
    }
    if (_fixtures.empty()) {
        return {};
    }
    b2AABB all;
    bool first = true;
    for (b2Fixture* f : _fixtures) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        if (f->GetShape()->GetType() == b2Shape::e_polygon) {
            // Without Box2D's skin, so that a box reports its own size.
            b2Vec2 skin(b2_polygonRadius, b2_polygonRadius);
            // Box2D widens a polygon's bounds by its radius on each side; taking it off makes a 1
            // by 1 box report 1 by 1. Circles have no such margin.
            box.lowerBound += skin;
            box.upperBound -= skin;
        }
        if (first) {
            all = box;
            first = false;
        } else {
            all.Combine(box);
        }
    }
    return Bounds2D{{all.lowerBound.x, all.lowerBound.y}, {all.upperBound.x, all.upperBound.y}};
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) {
    for (b2Fixture* f : _fixtures) {
        if (f->TestPoint(b2Vec2(worldPoint.x, worldPoint.y))) {
            return true;
        }
    }
    return false;
}

// Looks through Box2D's contacts first and falls back to a direct shape test where Box2D makes
// none.
bool Collider2D::IsTouching(Collider2D& other) {
    if (_physics != nullptr) {
        _physics->Sync();
    }
    if (_fixtures.empty() || other._fixtures.empty()) {
        return false;
    }
    // All fixtures of a collider sit on one body, so the first one is enough to find it.
    b2Body* body = _fixtures.front()->GetBody();
    for (b2ContactEdge* e = body->GetContactList(); e != nullptr; e = e->next) {
        b2Contact* c = e->contact;
        Collider2D* a = reinterpret_cast<Collider2D*>(c->GetFixtureA()->GetUserData().pointer);
        Collider2D* b = reinterpret_cast<Collider2D*>(c->GetFixtureB()->GetUserData().pointer);
        // The body's list also holds contacts of other colliders on it, so both ends are checked,
        // in either order. A contact exists as soon as the bounding boxes meet, hence the extra
        // IsTouching.
        if (((a == this && b == &other) || (a == &other && b == this)) && c->IsTouching()) {
            return true;
        }
    }
    // Box2D keeps no contacts between two bodies that cannot move; test their shapes then.
    b2Body* otherBody = other._fixtures.front()->GetBody();
    if (body->GetType() == b2_dynamicBody || otherBody->GetType() == b2_dynamicBody) {
        return false;
    }
    for (b2Fixture* f : _fixtures) {
        for (b2Fixture* g : other._fixtures) {
            if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(),
                              otherBody->GetTransform())) {
                return true;
            }
        }
    }
    return false;
}

void BoxCollider2D::AddShapes(ShapeBuilder& builder) const {
    Vec2 h = Size * 0.5f;
    builder.Polygon({Offset + Vec2(-h.x, -h.y), Offset + Vec2(h.x, -h.y), Offset + Vec2(h.x, h.y),
                     Offset + Vec2(-h.x, h.y)});
}

// Offset is left out of the shape keys because Reconcile adds it for all colliders.
void BoxCollider2D::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {Size.x, Size.y});
}

void CircleCollider2D::AddShapes(ShapeBuilder& builder) const {
    builder.Circle(Offset, Radius);
}

void CircleCollider2D::ShapeKey(std::vector<float>& key) const {
    key.push_back(Radius);
}

void CapsuleCollider2D::Describe(TypeBuilder<CapsuleCollider2D>& t) {
    t.Field("Size", &CapsuleCollider2D::Size).Field("Direction", &CapsuleCollider2D::Direction);
}

// A box with a circle at each end. A vertical Size of (1, 3) gives r = 0.5 and half = 1: the box
// spans -1 to 1 and the circles bring the total height to 3.
void CapsuleCollider2D::AddShapes(ShapeBuilder& builder) const {
    bool vertical = Direction == CapsuleDirection::Vertical;
    float across = vertical ? Size.x : Size.y;
    float along = vertical ? Size.y : Size.x;
    float r = 0.5f * std::min(across, along); // the capsule always fits its Size
    float half = std::max(0.0f, along * 0.5f - r);
    Vec2 axis = vertical ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 0.0f);
    Vec2 side = vertical ? Vec2(1.0f, 0.0f) : Vec2(0.0f, 1.0f);
    // A capsule no longer than it is wide has no straight part; both circles then share one
    // centre.
    if (half > 0.0f) {
        builder.Polygon({Offset - axis * half - side * r, Offset - axis * half + side * r,
                         Offset + axis * half + side * r, Offset + axis * half - side * r});
    }
    builder.Circle(Offset + axis * half, r);
    builder.Circle(Offset - axis * half, r);
}

void CapsuleCollider2D::ShapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {Size.x, Size.y, static_cast<float>(Direction)});
}

void PolygonCollider2D::AddShapes(ShapeBuilder& builder) const {
    std::vector<Vec2> p;
    for (Vec2 v : Points) {
        p.push_back(v + Offset);
    }
    builder.Polygon(p);
}

// The number of points sets the key's length, so adding or removing one also changes the key.
void PolygonCollider2D::ShapeKey(std::vector<float>& key) const {
    for (Vec2 v : Points) {
        key.insert(key.end(), {v.x, v.y});
    }
}

} // namespace pw
