/*
 * Runs the lipstick game as a counter of physics steps. Each step lets the canvas paint only while
 * the spring holds a body, then adds one if the canvas reports a stroke and CanDraw is set. When
 * the count meets FramesBeforeComplete the dragger is switched off, the hand glides to its end
 * pose, and NextFramePlease follows later to move the story on. The canvas in turn calls
 * GetOffsetPosition to place its paint. After the end, steps do nothing until ResetGame clears the
 * state.
 */
#include "game/minigames/drawing/LiptickGameHandler.h"

#include "game/minigames/drawing/DrawingCanvas.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/tween/TransformTweens.h"

#include <algorithm>

namespace pw::game {

PW_COMPONENT(LiptickGameHandler, Component)

void LiptickGameHandler::Describe(TypeBuilder<LiptickGameHandler>& t) {
    t.Field("Canvas", &LiptickGameHandler::Canvas)
        .Field("Dragger", &LiptickGameHandler::Dragger)
        .Field("EndPosTransform", &LiptickGameHandler::EndPosTransform)
        .Field("Navigator", &LiptickGameHandler::Navigator)
        .Field("FramesBeforeComplete", &LiptickGameHandler::FramesBeforeComplete)
        .Field("HandObject", &LiptickGameHandler::HandObject)
        .Field("LipstickJuiceObject", &LiptickGameHandler::LipstickJuiceObject)
        .Field("GameCamera", &LiptickGameHandler::GameCamera)
        .Field("CanDraw", &LiptickGameHandler::CanDraw);
    t.Method("ResetGame", &LiptickGameHandler::ResetGame)
        .Method("NextFramePlease", &LiptickGameHandler::NextFramePlease);
}

void LiptickGameHandler::OnFirstFrame() {
    GetWorld().Get<Input>();
    if (Object* dragger = Dragger.Get()) {
        _dragJoint = Ref<SpringJoint2D>(dragger->Get<SpringJoint2D>());
    }
    if (!_dragJoint) {
        Log::Error("LiptickGameHandler on '" + GetObject().Path() +
                   "': Dragger is not set or has no SpringJoint2D");
    }
    if (Object* hand = HandObject.Get()) {
        _handStartPosition = hand->Position();
    } else {
        Log::Error("LiptickGameHandler on '" + GetObject().Path() + "': HandObject is not set");
    }
    if (Object* juice = LipstickJuiceObject.Get()) {
        _startJuiceY = juice->LocalPosition().y;
    }
    // In local y, so the stick sinks along its parent's axis: from 0.2 it ends at -1.3.
    _endJuiceY = _startJuiceY - 1.5f;
    if (!Canvas) {
        Log::Error("LiptickGameHandler on '" + GetObject().Path() +
                   "': Canvas is not set; the game cannot end");
    }
    // The result only decides whether to log: CanDraw starts true, so with no lips to change it
    // every painted step counts.
    bool lips = false;
    for (Collider2D* collider : GetWorld().FindAll<Collider2D>()) {
        lips = lips || collider->GetObject().CompareTag("Obstacle");
    }
    if (!lips) {
        Log::Error("LiptickGameHandler on '" + GetObject().Path() +
                   "': no lips collider (tagged \"Obstacle\") in the scene; the lipstick is used up wherever "
                   "it paints");
    }
}

// The canvas negates this result. Without a camera it is (0, 0), so the paint lands at the pointer
// itself.
Vec2 LiptickGameHandler::GetOffsetPosition(const Object& t) {
    Camera* camera = Camera::Main(GetWorld());
    Vec2 pointer = GetWorld().Get<Input>().PointerPosition();
    if (camera == nullptr) {
        if (!_reported) {
            Log::Error("LiptickGameHandler on '" + GetObject().Path() +
                       "': no main camera to find the tip on screen");
            _reported = true;
        }
        return Vec2(0.0f);
    }
    Vec3 screen = camera->WorldToScreen(t.Position());
    return Vec2(screen.x, screen.y) - pointer;
}

void LiptickGameHandler::OnPhysicsStep() {
    DrawingCanvas* canvas = Canvas.Get();
    if (_isGameOver || canvas == nullptr) {
        return;
    }
    SpringJoint2D* joint = _dragJoint.Get();
    // Set anew in each step of a running game, so a value given to DoDrawing from elsewhere lasts
    // until the next step at most.
    canvas->SetDoDrawing(joint != nullptr && joint->GetConnectedBody() != nullptr);
    // IsDrawing is updated once a frame, so two physics steps within one frame both count the same
    // stroke.
    if (canvas->IsDrawing && CanDraw) {
        _counter += 1;
        if (Object* juice = LipstickJuiceObject.Get()) {
            Vec3 p = juice->LocalPosition();
            // With a start of 0 and a limit of 300, a count of 150 gives 0.5 and puts the stick at
            // -0.75.
            p.y = Lerp(_startJuiceY, _endJuiceY,
                       std::clamp(static_cast<float>(_counter) / FramesBeforeComplete, 0.0f, 1.0f));
            juice->SetLocalPosition(p);
        }
    }
    // The count rises by one, so it meets a whole-number limit exactly; FramesBeforeComplete must
    // be whole and must not drop below the count during a game.
    if (static_cast<float>(_counter) == FramesBeforeComplete) {
        _isGameOver = true;
        if (Object* dragger = Dragger.Get()) {
            dragger->SetActive(false);
        }
        canvas->SetDoDrawing(false);
        Object* hand = HandObject.Get();
        Object* end = EndPosTransform.Get();
        if (hand != nullptr && end != nullptr) {
            // Let go of the swing the spring gave the hand, so that it rests in the end pose.
            if (auto* body = hand->Get<Rigidbody2D>()) {
                body->SetVelocity(Vec2(0.0f));
                body->SetAngularVelocity(0.0f);
            }
            tween::Move(*hand, end->Position(), 1.0f).SetEase(Ease::OutSine);
            tween::Rotate(*hand, end->Rotation(), 1.0f).SetEase(Ease::OutSine);
        } else {
            Log::Error("LiptickGameHandler on '" + GetObject().Path() +
                       "': HandObject or EndPosTransform is not set; the hand stays where it is");
        }
        // Half a second after the one-second tweens end. The name must match the one registered in
        // Describe.
        CallLater("NextFramePlease", 1.5f);
    }
}

void LiptickGameHandler::NextFramePlease() {
    if (pw::game::Navigator* navigator = Navigator.Get()) {
        navigator->GoToNextFrame();
    } else {
        Log::Error("LiptickGameHandler on '" + GetObject().Path() +
                   "': Navigator is not set; the story does not move on");
    }
    // Undoes the switch-off at the end of the game; _isGameOver stays set, so counting does not
    // restart here.
    if (Object* dragger = Dragger.Get()) {
        dragger->SetActive(true);
    }
    if (DrawingCanvas* canvas = Canvas.Get()) {
        canvas->SetDoDrawing(true);
    }
}

void LiptickGameHandler::ResetGame() {
    _isGameOver = false;
    _counter = 0;
    if (Object* hand = HandObject.Get()) {
        hand->SetPosition(_handStartPosition);
        // The start rotation is not stored; this is the quaternion of no rotation.
        hand->SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (Object* juice = LipstickJuiceObject.Get()) {
        Vec3 p = juice->LocalPosition();
        p.y = _startJuiceY;
        juice->SetLocalPosition(p);
    }
    if (DrawingCanvas* canvas = Canvas.Get()) {
        canvas->ClearCanvas();
    }
}

} // namespace pw::game
