/*
 * Builds a whole dragging scene in its constructor and gives tests direct pointers to its parts.
 * The spring joins the kinematic dragger to whichever limb is held, the hinge carries the pull on
 * to the other limb, and the dragger component on the camera steers both from the pointer. The
 * constructor ends with one frame, so a test begins with components that have already run.
 */
#pragma once

#include "PointerWorld.h"

#include "game/pointer/RagdollDragger.h"
#include "game/pointer/RagdollHelper.h"
#include "game/pointer/StopDragRagdoll.h"
#include "game/story/Navigator.h"
#include "platform/comic/StepSequencer.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace pw::game::test {

// A two-limb ragdoll (torso, child 0, and a hinged head above it; both tagged "Ragdoll" on the
// "Draggable" layer), the scene camera with a RagdollDragger, the dragger (a kinematic body with
// the spring), and a story of five steps with a Navigator. Gravity is off unless a test wants it.
struct RagdollRig {
    // With the default of 1 kg an impulse and the velocity it gives are the same number.
    explicit RagdollRig(float torsoMass = 1.0f) {
        p.W().Get<Physics2D>().SetGravity(Vec2(0.0f));
        Camera* camera = p.MakeCamera("SceneCamera");
        camera->IsMain = true;

        draggerObject = p.t.Make("Dragger");
        auto* kinematic = draggerObject->Add<Rigidbody2D>();
        // Kinematic, so the spring's pull moves the limb and not the dragger.
        kinematic->BodyType = RigidbodyType::Kinematic;
        spring = draggerObject->Add<SpringJoint2D>();
        // Switched off so that the distance of 0 stays, which pulls the grabbed point right onto
        // the dragger.
        spring->AutoConfigureDistance = false;
        spring->Distance = 0.0f;
        spring->Frequency = 4.0f;
        spring->DampingRatio = 0.6f;
        sprite = draggerObject->Add<SpriteRenderer>();
        draggerObject->Add<StopDragRagdoll>();

        ragdoll = p.t.Make("Ragdoll");
        helper = ragdoll->Add<RagdollHelper>();
        helper->AutoActivateRagdoll = true;
        // The torso comes first: tests expect it as child 0, and the neck below connects to it.
        torso = Limb("Torso", Vec2(0.0f), torsoMass);
        torso->GetObject().Add<BoxCollider2D>()->Size = Vec2(1.0f, 2.0f);
        head = Limb("Head", Vec2(0.0f, 1.5f), 0.3f);
        head->GetObject().Add<CircleCollider2D>()->Radius = 0.4f;
        auto* neck = head->GetObject().Add<HingeJoint2D>();
        // Half a unit below the head's centre at 1.5 is y = 1.0, the top edge of the torso.
        neck->Anchor = Vec2(0.0f, -0.5f);
        neck->SetConnectedBody(torso);

        dragger = camera->GetObject().Add<RagdollDragger>();
        dragger->dragger = Ref<Object>(draggerObject);
        dragger->AffectedRigidbodies = {Ref<Rigidbody2D>(torso), Ref<Rigidbody2D>(head)};

        sequencer = p.t.Make("Story")->Add<StepSequencer>();
        sequencer->Steps.resize(5);
        navigator = p.t.Make("Navigator")->Add<Navigator>();
        p.t.Step();
    }

    Rigidbody2D* Limb(const std::string& name, Vec2 at, float mass) {
        Object* o = p.t.Make(name, ragdoll);
        o->SetPosition(Vec3(at, 0.0f));
        o->SetTag("Ragdoll");
        o->SetLayer(8);
        auto* body = o->Add<Rigidbody2D>();
        body->Mass = mass;
        return body;
    }

    void SetVelocity(Vec2 v) {
        // Both limbs get the same velocity, so the hinge has no difference to even out at the
        // start.
        torso->SetVelocity(v);
        head->SetVelocity(v);
    }
    Vec2 TorsoAt() const {
        // The torso's place and not the root's: the root is a separate object and can be
        // elsewhere.
        Vec3 p3 = torso->GetObject().Position();
        return {p3.x, p3.y};
    }
    // A static box (or trigger) at a world point.
    Object* Box(const std::string& name, Vec2 at, Vec2 size, bool trigger) {
        Object* o = p.t.Make(name);
        o->SetPosition(Vec3(at, 0.0f));
        auto* box = o->Add<BoxCollider2D>();
        box->Size = size;
        box->IsTrigger = trigger;
        return o;
    }

    // Holds the world that the pointers below refer to. They own nothing, and an object destroyed
    // by a test leaves its pointer here unchanged.
    PointerWorld p;
    Object* draggerObject = nullptr;
    SpringJoint2D* spring = nullptr;
    SpriteRenderer* sprite = nullptr;
    Object* ragdoll = nullptr;
    RagdollHelper* helper = nullptr;
    Rigidbody2D* torso = nullptr;
    Rigidbody2D* head = nullptr;
    RagdollDragger* dragger = nullptr;
    StepSequencer* sequencer = nullptr;
    Navigator* navigator = nullptr;
};

} // namespace pw::game::test
