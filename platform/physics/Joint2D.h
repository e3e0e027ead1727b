#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

#include <vector>

class b2Joint;
class b2World;
struct b2DistanceJointDef;

namespace pw {

class Physics2D;

// Base of the 2D joints. A joint ties the Rigidbody2D on its own object to ConnectedBody, or,
// when ConnectedBody is empty (or cleared, or destroyed), to a fixed point of the world.
// Anchor is in the own object's local space; ConnectedAnchor in the connected object's local
// space, or in world space without a connected body. The enabled flag switches the joint on
// and off; field changes rebuild it at the next step. Bodies keep their velocities when a joint
// goes away. While neither end can move (no dynamic body on either side, the world counting as
// fixed) the joint is not built: it waits until one end can move.
class Joint2D : public Component {
    PW_TYPE(Joint2D)
public:
    Ref<Rigidbody2D> ConnectedBody;
    Vec2 Anchor{0.0f};
    Vec2 ConnectedAnchor{0.0f};
    // On: ConnectedAnchor is worked out (and written) whenever the joint is built, so that it
    // lies where Anchor lies at that moment. Default on for hinges, off for springs and rods
    // (which then hold the connected body by its origin).
    bool AutoConfigureConnectedAnchor = true;
    bool EnableCollision = false; // whether the two bodies still collide with each other

    static void Describe(TypeBuilder<Joint2D>& t);

    Rigidbody2D* GetConnectedBody() const { return ConnectedBody.Get(); }
    void SetConnectedBody(Rigidbody2D* body) { ConnectedBody = Ref<Rigidbody2D>(body); }
    // Whether Box2D currently simulates the joint (false while neither end can move).
    bool IsBuilt() const { return _joint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    // For the physics package.
    void Reconcile();
    void JointGone() { _joint = nullptr; }
    b2Joint* Box2DJoint() const { return _joint; }

protected:
    struct Frame {
        b2World* World = nullptr;
        b2Body* Own = nullptr;
        b2Body* Other = nullptr; // the connected body or the world's ground
        Vec2 OwnAnchorWorld{0.0f};
        Vec2 OtherAnchorWorld{0.0f};
    };
    virtual b2Joint* Build(const Frame& frame) = 0;
    // A distance-joint definition between the frame's anchors, of length distance (first taken
    // from where the anchors are now when autoConfigure is set).
    static b2DistanceJointDef DistanceDef(const Frame& frame, bool autoConfigure, float& distance);
    virtual void ParamKey(std::vector<float>& key) const = 0;

private:
    void Destroy();
    Physics2D* _physics = nullptr;
    b2Joint* _joint = nullptr;
    b2Body* _ownBody = nullptr;
    Rigidbody2D* _connected = nullptr; // when built; only compared
    b2Body* _otherBody = nullptr;
    std::vector<float> _key;
    std::vector<float> _scratch;
    bool _reported = false;
};

} // namespace pw
