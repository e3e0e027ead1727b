#pragma once

#include "platform/core/Component.h"

class b2Body;

namespace pw {

class Physics2D;

enum class RigidbodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
PW_ENUM(RigidbodyType, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})

// Force: continuous, applied over the next step (newtons). Impulse: applied at once (N s).
enum class ForceMode { Force = 0, Impulse = 1 };
PW_ENUM(ForceMode, {"Force", 0}, {"Impulse", 1})

// A 2D rigid body: makes its object and the colliders on it (and on children without a body of
// their own) move under physics. The body starts at its object's world position and z rotation;
// after each step the object takes the body's pose. Moving the object by code teleports the
// body at the next step. The designer fields below may be written at any time; they take effect
// at the next step, or at once for the operations that need them (forces, mass).
class Rigidbody2D : public Component {
    PW_TYPE(Rigidbody2D)
public:
    bool IsBehaviour() const override { return false; }
    RigidbodyType BodyType = RigidbodyType::Dynamic;
    float Mass = 1.0f;         // kilograms; values below 0.0001 are raised to it
    float GravityScale = 1.0f; // 0 floats, 1 normal gravity
    float Drag = 0.0f;         // linear damping, 1/s
    float AngularDrag = 0.05f; // angular damping, 1/s
    bool FreezeRotation = false;

    static void Describe(TypeBuilder<Rigidbody2D>& t);

    bool IsKinematic() const { return BodyType == RigidbodyType::Kinematic; }
    // Units per second; zero while the body is not simulated (disabled or inactive).
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 Position() const;
    float Rotation() const; // degrees

    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    // Moves the body to the position during the next step, sweeping through what lies between
    // (so contacts happen); its velocity is left as it was.
    void MoveTo(Vec2 position);
    bool IsAwake() const;
    void WakeUp();

    // Makes changed designer fields take effect now.
    void ApplySettings();

    void OnEnable() override;
    void OnDisable() override;

    // For the physics package.
    // The component as a body, or nullptr: by its registered type, which is cheaper than a
    // dynamic cast in the loops that run every step.
    static Rigidbody2D* Of(Component& component);
    b2Body* Body() const { return _body; }
    void MassChanged() { _massDirty = true; }
    void ApplyMass();
    void BeforeStep(float dt);
    void AfterStep();
    // Moves the body to its object when code moved the object; returns whether it did.
    bool FollowObject();
    // Gives the object the body's pose (unless static) and records the object's pose.
    void WriteToObject();
    void RecordObjectPose();

private:
    // True when finite; otherwise warns once for this body (named by what) and returns false.
    bool Accept(bool finite, const char* what);
    bool _nanReported = false;
    void ReadObjectPose(Vec2& position, float& angle);
    // The z angle (radians) of a rotation; the last one is kept, as most steps ask it again.
    float AngleOf(const Quat& q);
    Quat _angleQuat{1.0f, 0.0f, 0.0f, 0.0f};
    float _angleValue = 0.0f;
    bool _angleKnown = false;
    Physics2D* _physics = nullptr;
    b2Body* _body = nullptr;
    struct Applied {
        RigidbodyType BodyType = RigidbodyType::Dynamic;
        float Mass = 0, GravityScale = 0, Drag = 0, AngularDrag = 0;
        bool FreezeRotation = false;
    } _applied;
    bool _massDirty = true;
    Vec2 _savedVelocity{0.0f};
    float _savedAngularVelocity = 0.0f;
    bool _hasMoveTarget = false;
    Vec2 _moveTarget{0.0f};
    Vec2 _moveKeptVelocity{0.0f};
    // The object's pose as last read or written, to tell code moves from physics moves.
    Vec2 _objectPosition{0.0f};
    float _objectAngle = 0.0f;
};

// The z rotation (radians) of an object's world rotation.
float PlanarAngle(const Object& object);
// True when no ancestor of the object turns or scales: its world position is then its local one
// plus shift (the ancestors' local positions, added in the order the matrices add them).
bool PlainShift(const Object& object, Vec3& shift);

} // namespace pw
