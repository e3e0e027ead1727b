/*
 * Ties an object to a Box2D body that exists from OnEnable to OnDisable, and carries the pose both
 * ways. FollowObject pushes a pose changed from outside into the body, while WriteToObject brings
 * the simulated pose back. Both lean on the last recorded object pose, which tells a foreign move
 * from the component's own write. Designer fields are compared with the _applied copy and reach
 * the body through ApplySettings. A MoveTo target is carried out by BeforeStep and AfterStep, one
 * on each side of a simulation step.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace pw {

PW_COMPONENT(Rigidbody2D, Component)

namespace {
constexpr float MinimumMass = 0.0001f;

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// Finite, or zero: what a body may be given. Box2D aborts on anything else.
float Valid(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

b2BodyType ToBox2D(RigidbodyType type) {
    switch (type) {
    case RigidbodyType::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}
} // namespace

// Turns the x axis by the object's rotation and measures its direction in the xy plane, in
// radians. A quarter turn about z sends it to (0, 1, 0), so atan2(1, 0) gives pi/2.
float PlanarAngle(const Object& object) {
    Vec3 x = object.Rotation() * Vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

Rigidbody2D* Rigidbody2D::Of(Component& component) {
    return component.GetType().IsA(StaticType()) ? static_cast<Rigidbody2D*>(&component) : nullptr;
}

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
    t.Field("BodyType", &Rigidbody2D::BodyType)
        .Field("Mass", &Rigidbody2D::Mass)
        .Field("GravityScale", &Rigidbody2D::GravityScale)
        .Field("Drag", &Rigidbody2D::Drag)
        .Field("AngularDrag", &Rigidbody2D::AngularDrag)
        .Field("FreezeRotation", &Rigidbody2D::FreezeRotation)
        .Method("WakeUp", &Rigidbody2D::WakeUp);
}

void Rigidbody2D::OnEnable() {
    _physics = &GetWorld().Get<Physics2D>();
    b2BodyDef def;
    Vec3 p = GetObject().Position();
    if (!Finite(Vec2(p.x, p.y)) || !Finite(_savedVelocity) || !std::isfinite(_savedAngularVelocity)) {
        Log::Warning("Rigidbody2D on " + GetObject().Name() +
                     ": a position or velocity is not a number; the body starts from zero there");
    }
    def.position.Set(Valid(p.x), Valid(p.y));
    def.angle = Valid(PlanarAngle(GetObject()));
    def.type = ToBox2D(BodyType);
    def.linearVelocity.Set(Valid(_savedVelocity.x), Valid(_savedVelocity.y));
    def.angularVelocity = Valid(_savedAngularVelocity);
    def.gravityScale = Valid(GravityScale);
    def.linearDamping = std::max(0.0f, Valid(Drag));
    def.angularDamping = std::max(0.0f, Valid(AngularDrag));
    def.fixedRotation = FreezeRotation;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    _body = _physics->Box2D().CreateBody(&def);
    // ApplySettings compares against this copy, so fields already given through the definition are
    // not applied twice.
    _applied = {BodyType, Mass, GravityScale, Drag, AngularDrag, FreezeRotation};
    _massDirty = true;
    _hasMoveTarget = false;
    RecordObjectPose();
    _physics->Add(*this);
    ApplyMass();
}

// The velocities must be read while the body exists, as Velocity() returns zero without one. The
// next OnEnable starts the new body with them; its pose comes from the object instead.
void Rigidbody2D::OnDisable() {
    if (_body == nullptr) {
        return;
    }
    _savedVelocity = Velocity();
    _savedAngularVelocity = _body->GetAngularVelocity();
    _physics->Remove(*this);
    // Box2D takes the fixtures and joints with the body; the listener tells their components.
    _physics->Box2D().DestroyBody(_body);
    _body = nullptr;
}

void Rigidbody2D::ApplySettings() {
    if (_body == nullptr) {
        return;
    }
    bool changed = false;
    if (_applied.BodyType != BodyType) {
        _body->SetType(ToBox2D(BodyType));
        _applied.BodyType = BodyType;
        // Box2D recomputes the mass from the fixtures' densities when the type or the fixed
        // rotation changes, so Mass has to be put back afterwards.
        _massDirty = true;
        changed = true;
    }
    if (_applied.GravityScale != GravityScale) {
        _body->SetGravityScale(GravityScale);
        _applied.GravityScale = GravityScale;
        changed = true;
    }
    if (_applied.Drag != Drag) {
        _body->SetLinearDamping(std::max(0.0f, Drag));
        _applied.Drag = Drag;
        changed = true;
    }
    if (_applied.AngularDrag != AngularDrag) {
        _body->SetAngularDamping(std::max(0.0f, AngularDrag));
        _applied.AngularDrag = AngularDrag;
        changed = true;
    }
    if (_applied.FreezeRotation != FreezeRotation) {
        _body->SetFixedRotation(FreezeRotation);
        _applied.FreezeRotation = FreezeRotation;
        _massDirty = true;
        changed = true;
    }
    if (_applied.Mass != Mass) {
        _applied.Mass = Mass;
        _massDirty = true;
        changed = true;
    }
    if (changed) {
        // A sleeping body is not simulated, so a new gravity scale or mass would show no effect
        // until something else woke it.
        _body->SetAwake(true);
    }
    ApplyMass();
}

// Does nothing unless the mass is marked dirty. The mark is also cleared for bodies that are not
// dynamic, which is fine because ApplySettings sets it again when BodyType changes.
void Rigidbody2D::ApplyMass() {
    if (_body == nullptr || !_massDirty) {
        return;
    }
    _massDirty = false;
    if (_body->GetType() != b2_dynamicBody) {
        return;
    }
    // The colliders give the centre and the shape of the inertia; Mass gives the scale.
    _body->ResetMassData();
    b2MassData md;
    _body->GetMassData(&md);
    float mass = std::max(Mass, MinimumMass);
    bool hasArea = false;
    for (b2Fixture* f = _body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        hasArea = hasArea || f->GetDensity() > 0.0f;
    }
    // Inertia grows in proportion to mass for a fixed shape. If the fixtures add up to mass 4 and
    // Mass is 2, the scale is 0.5 and the inertia halves, while the centre stays. With no fixture
    // of positive density, the mass sits at the body's origin without inertia, so torque does not
    // turn it.
    if (hasArea && md.mass > 0.0f) {
        float scale = mass / md.mass;
        md.I *= scale;
    } else {
        md.center.SetZero();
        md.I = 0.0f;
    }
    md.mass = mass;
    _body->SetMassData(&md);
}

Vec2 Rigidbody2D::Velocity() const {
    if (_body == nullptr) {
        return Vec2(0.0f);
    }
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (_body == nullptr || !Accept(Finite(velocity), "SetVelocity")) {
        return;
    }
    // Pending fields go first: Box2D ignores a velocity set on a static body, so a BodyType just
    // changed from Static to Dynamic must reach the body before the velocity does.
    ApplySettings();
    _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    _body->SetAwake(true);
}

float Rigidbody2D::AngularVelocity() const {
    return _body == nullptr ? 0.0f : _body->GetAngularVelocity() * Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (_body == nullptr || !Accept(std::isfinite(degreesPerSecond), "SetAngularVelocity")) {
        return;
    }
    ApplySettings();
    _body->SetAngularVelocity(degreesPerSecond * Deg2Rad);
    _body->SetAwake(true);
}

Vec2 Rigidbody2D::Position() const {
    if (_body == nullptr) {
        Vec3 p = GetObject().Position();
        return {p.x, p.y};
    }
    b2Vec2 p = _body->GetPosition();
    return {p.x, p.y};
}

// In degrees. The body's angle is not wrapped and can pass a full turn, such as 450, whereas the
// fallback without a body stays within -180 to 180.
float Rigidbody2D::Rotation() const {
    return (_body == nullptr ? PlanarAngle(GetObject()) : _body->GetAngle()) * Rad2Deg;
}

// Sync comes first so that the push meets the current mass and pose. An impulse changes the
// velocity at once, a force acts over the next step: on a body of mass 2, an impulse of 10 adds 5
// to the speed, a force of 10 over 0.02 s adds 0.1.
void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    if (_body == nullptr || !Accept(Finite(force), "AddForce")) {
        return;
    }
    _physics->Sync();
    b2Vec2 f(force.x, force.y);
    if (mode == ForceMode::Impulse) {
        _body->ApplyLinearImpulseToCenter(f, true);
    } else {
        _body->ApplyForceToCenter(f, true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (_body == nullptr || !Accept(Finite(force) && Finite(worldPoint), "AddForceAtPosition")) {
        return;
    }
    _physics->Sync();
    b2Vec2 f(force.x, force.y);
    b2Vec2 p(worldPoint.x, worldPoint.y);
    if (mode == ForceMode::Impulse) {
        _body->ApplyLinearImpulse(f, p, true);
    } else {
        _body->ApplyForce(f, p, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    if (_body == nullptr || !Accept(std::isfinite(torque), "AddTorque")) {
        return;
    }
    _physics->Sync();
    if (mode == ForceMode::Impulse) {
        _body->ApplyAngularImpulse(torque, true);
    } else {
        _body->ApplyTorque(torque, true);
    }
}

// Stores the target until the next step; a later call before then replaces it. OnEnable drops a
// target set while there was no body.
void Rigidbody2D::MoveTo(Vec2 position) {
    if (!Accept(Finite(position), "MoveTo")) {
        return;
    }
    _hasMoveTarget = true;
    _moveTarget = position;
}

// Returns whether the value may be used. One flag serves all callers, so after the first warning
// bad values are still refused, but silently.
bool Rigidbody2D::Accept(bool finite, const char* what) {
    if (!finite && !_nanReported) {
        Log::Warning("Rigidbody2D on " + GetObject().Name() + ": " + what +
                     " got a value that is not a number; it is ignored");
        _nanReported = true;
    }
    return finite;
}

bool Rigidbody2D::IsAwake() const {
    return _body != nullptr && _body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (_body != nullptr) {
        _body->SetAwake(true);
    }
}

void Rigidbody2D::BeforeStep(float dt) {
    if (!_hasMoveTarget || _body == nullptr || _body->GetType() == b2_staticBody || dt <= 0.0f) {
        return;
    }
    b2Vec2 v = _body->GetLinearVelocity();
    _moveKeptVelocity = {v.x, v.y};
    b2Vec2 p = _body->GetPosition();
    // The speed that covers the distance in one step, so that the body sweeps there and meets
    // others on the way. From x = 1 to 1.5 in 0.02 s gives 25 units per second.
    _body->SetLinearVelocity(b2Vec2((_moveTarget.x - p.x) / dt, (_moveTarget.y - p.y) / dt));
    _body->SetAwake(true);
}

void Rigidbody2D::AfterStep() {
    if (!_hasMoveTarget) {
        return;
    }
    _hasMoveTarget = false;
    if (_body == nullptr) {
        return;
    }
    // Lands exactly on the target even if contacts, damping or Box2D's speed limit held the body
    // back. The velocity from before the step then returns, so the travel speed does not carry on.
    _body->SetTransform(b2Vec2(_moveTarget.x, _moveTarget.y), _body->GetAngle());
    _body->SetLinearVelocity(b2Vec2(_moveKeptVelocity.x, _moveKeptVelocity.y));
}

// Compares the object with its recorded pose, not with the body, so motion from the simulation
// does not count as a move. Returns true when the body was moved; its velocity is kept.
bool Rigidbody2D::FollowObject() {
    if (_body == nullptr) {
        return false;
    }
    Vec2 p{0.0f};
    float angle = 0.0f;
    ReadObjectPose(p, angle);
    if (!Accept(Finite(p) && std::isfinite(angle), "its object's position")) {
        return false;
    }
    if (std::abs(p.x - _objectPosition.x) < 1e-5f && std::abs(p.y - _objectPosition.y) < 1e-5f &&
        std::abs(angle - _objectAngle) < 1e-5f) {
        return false;
    }
    _body->SetTransform(b2Vec2(p.x, p.y), angle);
    _body->SetAwake(true);
    _objectPosition = p;
    _objectAngle = angle;
    return true;
}

// Remembers the angle of the last quaternion, so an unturned object costs a comparison instead of
// a rotation and an atan2.
float Rigidbody2D::AngleOf(const Quat& q) {
    if (!_angleKnown || q != _angleQuat) {
        Vec3 x = q * Vec3(1.0f, 0.0f, 0.0f);
        _angleQuat = q;
        _angleValue = std::atan2(x.y, x.x);
        _angleKnown = true;
    }
    return _angleValue;
}

void Rigidbody2D::ReadObjectPose(Vec2& position, float& angle) {
    const Object& o = GetObject();
    Vec3 shift{0.0f};
    if (PlainShift(o, shift)) {
        Vec3 p = o.LocalPosition() + shift;
        position = {p.x, p.y};
        angle = AngleOf(o.LocalRotation());
        return;
    }
    Vec3 p = o.Position();
    position = {p.x, p.y};
    angle = AngleOf(o.Rotation());
}

void Rigidbody2D::WriteToObject() {
    if (_body == nullptr) {
        return;
    }
    if (_body->GetType() == b2_staticBody) {
        // A static body is not driven by the simulation, so the object keeps its pose and it is
        // merely recorded.
        RecordObjectPose();
        return;
    }
    b2Vec2 p = _body->GetPosition();
    float angle = _body->GetAngle();
    Object& o = GetObject();
    Vec3 shift{0.0f};
    if (!PlainShift(o, shift)) {
        Vec3 now = o.Position();
        if (std::abs(p.x - now.x) > 1e-6f || std::abs(p.y - now.y) > 1e-6f) {
            o.SetPosition(Vec3(p.x, p.y, now.z));
        }
        // The shortest turn from the object's angle to the body's, ignoring whole turns: 370
        // degrees against 10 gives 0. Turning by the difference, rather than setting an angle,
        // keeps any tilt about x or y.
        float delta = std::remainder(angle - AngleOf(o.Rotation()), 2.0f * Pi);
        if (std::abs(delta) > 1e-6f) {
            o.SetRotation(glm::angleAxis(delta, Vec3(0.0f, 0.0f, 1.0f)) * o.Rotation());
        }
        RecordObjectPose();
        return;
    }
    // The object's matrices would give the same as the shift; this spares building and
    // inverting them, and records the pose as it is read next step.
    Vec3 local = o.LocalPosition();
    Vec3 now = local + shift;
    if (std::abs(p.x - now.x) > 1e-6f || std::abs(p.y - now.y) > 1e-6f) {
        local = Vec3(p.x - shift.x, p.y - shift.y, local.z);
        o.SetLocalPosition(local);
        // Summed just as ReadObjectPose does it, so rounding cannot make the next FollowObject see
        // a move.
        now = local + shift;
    }
    _objectPosition = {now.x, now.y};
    Quat q = o.LocalRotation();
    float current = AngleOf(q);
    float delta = std::remainder(angle - current, 2.0f * Pi);
    if (std::abs(delta) > 1e-6f) {
        Quat turned = glm::normalize(glm::angleAxis(delta, Vec3(0.0f, 0.0f, 1.0f)) * q);
        o.SetLocalRotation(turned);
        // Turning about z adds delta to the planar angle, whatever the rest of the rotation.
        float reached = current + delta;
        // Back into the range atan2 gives: 3.1 + 0.1 = 3.2 becomes about -3.083. Otherwise a later
        // fresh reading would differ from the record by a full turn and look like a move.
        if (reached > Pi) {
            reached -= 2.0f * Pi;
        } else if (reached <= -Pi) {
            reached += 2.0f * Pi;
        }
        _angleQuat = turned;
        _angleValue = reached;
        _angleKnown = true;
        current = reached;
    }
    _objectAngle = current;
}

void Rigidbody2D::RecordObjectPose() {
    ReadObjectPose(_objectPosition, _objectAngle);
}

// Adds up the parents' local positions as long as none is rotated or scaled; parents at x = 1 and
// x = 10 give 11. The caller passes a zero shift, and must ignore it on false, when it may hold a
// partial sum. An object without a parent gives true and no shift.
bool PlainShift(const Object& object, Vec3& shift) {
    for (const Object* p = object.Parent(); p != nullptr; p = p->Parent()) {
        const Quat& q = p->LocalRotation();
        const Vec3& s = p->LocalScale();
        if (q.w != 1.0f || q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || s.x != 1.0f || s.y != 1.0f ||
            s.z != 1.0f) {
            return false;
        }
        shift += p->LocalPosition();
    }
    return true;
}

} // namespace pw
