#include "platform/physics/Joint2D.h"

#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>

namespace pw {

PW_COMPONENT(Joint2D, Component)

namespace {
b2Vec2 B2(Vec2 v) {
    return b2Vec2(v.x, v.y);
}
Vec2 World2(const Object& o, Vec2 local) {
    Vec3 w = o.TransformPoint(Vec3(local, 0.0f));
    return {w.x, w.y};
}
// The object's own z is used so that the point lies in its plane before the transform is undone.
Vec2 Local2(const Object& o, Vec2 world) {
    Vec3 l = o.InverseTransformPoint(Vec3(world, o.Position().z));
    return {l.x, l.y};
}
} // namespace

void Joint2D::Describe(TypeBuilder<Joint2D>& t) {
    t.Field("ConnectedBody", &Joint2D::ConnectedBody)
        .Field("Anchor", &Joint2D::Anchor)
        .Field("ConnectedAnchor", &Joint2D::ConnectedAnchor)
        .Field("AutoConfigureConnectedAnchor", &Joint2D::AutoConfigureConnectedAnchor)
        .Field("EnableCollision", &Joint2D::EnableCollision);
}

void Joint2D::OnEnable() {
    _physics = &GetWorld().Get<Physics2D>();
    _key.clear();
    _physics->Add(*this);
}

void Joint2D::OnDisable() {
    if (_physics == nullptr) {
        return;
    }
    _physics->Remove(*this);
    Destroy();
}

void Joint2D::Destroy() {
    if (_joint != nullptr) {
        _physics->Box2D().DestroyJoint(_joint);
        _joint = nullptr;
    }
}

void Joint2D::Reconcile() {
    Rigidbody2D* connected = ConnectedBody.Get();
    b2Body* ownBody = nullptr;
    b2Body* otherBody = nullptr;
    if (_joint != nullptr && connected == _connected) {
        // Built, so both bodies are still simulated (Box2D takes a joint with either body), and
        // no other body can have come before the own one on its object.
        ownBody = _ownBody;
        otherBody = _otherBody;
    } else {
        Rigidbody2D* own = nullptr;
        for (const auto& c : GetObject().Components()) {
            if (!c->IsDestroyed() && (own = Rigidbody2D::Of(*c)) != nullptr) {
                break;
            }
        }
        ownBody = own != nullptr && own->IsActiveAndEnabled() ? own->Body() : nullptr;
        if (ownBody == nullptr) {
            Destroy();
            if (!_reported) {
                Log::Error(GetType().Name + " on '" + GetObject().Path() +
                           "' needs a Rigidbody2D on its object");
                _reported = true;
            }
            return;
        }
        _reported = false;
        otherBody = connected != nullptr && connected->IsActiveAndEnabled() ? connected->Body() : nullptr;
    }
    if (otherBody == ownBody) {
        Destroy();
        return;
    }
    // Between two bodies that cannot move (or a fixed body and the world) there is nothing to
    // solve, and Box2D's solver would divide by their zero masses: no joint until one can move.
    bool movable = ownBody->GetType() == b2_dynamicBody ||
                   (otherBody != nullptr && otherBody->GetType() == b2_dynamicBody);
    if (!movable) {
        Destroy();
        return;
    }
    // The key is built in a kept buffer: this runs for every joint every step.
    std::vector<float>& key = _scratch;
    key.clear();
    ParamKey(key);
    key.insert(key.end(), {Anchor.x, Anchor.y, ConnectedAnchor.x, ConnectedAnchor.y,
                           AutoConfigureConnectedAnchor ? 1.0f : 0.0f, EnableCollision ? 1.0f : 0.0f});
    if (_joint != nullptr && key == _key && ownBody == _ownBody && otherBody == _otherBody) {
        return;
    }
    Destroy();
    Frame frame;
    frame.World = &_physics->Box2D();
    frame.Own = ownBody;
    frame.Other = otherBody != nullptr ? otherBody : _physics->Ground();
    frame.OwnAnchorWorld = World2(GetObject(), Anchor);
    if (AutoConfigureConnectedAnchor) {
        // The connected anchor lies where the own one is now; the field shows it in the connected
        // object's space, while the joint takes the world point as it is.
        ConnectedAnchor = otherBody != nullptr ? Local2(connected->GetObject(), frame.OwnAnchorWorld)
                                               : frame.OwnAnchorWorld;
        frame.OtherAnchorWorld = frame.OwnAnchorWorld;
    } else {
        frame.OtherAnchorWorld =
            otherBody != nullptr ? World2(connected->GetObject(), ConnectedAnchor) : ConnectedAnchor;
    }
    _joint = Build(frame);
    if (_joint != nullptr) {
        _joint->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
        ownBody->SetAwake(true);
    }
    // Written-back automatic values must not count as changes.
    _key.clear();
    ParamKey(_key);
    _ownBody = ownBody;
    _otherBody = otherBody;
    _connected = connected;
    _key.insert(_key.end(), {Anchor.x, Anchor.y, ConnectedAnchor.x, ConnectedAnchor.y,
                             AutoConfigureConnectedAnchor ? 1.0f : 0.0f, EnableCollision ? 1.0f : 0.0f});
}

// Shared by the spring and distance joints. The distance parameter refers to the component's
// field, so automatic mode overwrites it with the present gap: anchors at (0, 0) and (3, 4) store
// 5.
b2DistanceJointDef Joint2D::DistanceDef(const Frame& f, bool autoConfigure, float& distance) {
    if (autoConfigure) {
        distance = glm::length(f.OtherAnchorWorld - f.OwnAnchorWorld);
    }
    b2DistanceJointDef def;
    def.bodyA = f.Other;
    def.bodyB = f.Own;
    def.localAnchorA = f.Other->GetLocalPoint(B2(f.OtherAnchorWorld));
    def.localAnchorB = f.Own->GetLocalPoint(B2(f.OwnAnchorWorld));
    // Coinciding anchors or a negative distance would give an unusable length, so a small minimum
    // applies.
    def.length = std::max(distance, b2_linearSlop);
    return def;
}

} // namespace pw
