#pragma once

#include "game/story/Navigator.h"
#include "platform/core/Component.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/Camera.h"

namespace pw::game {

class DrawingCanvas;

// The lipstick game: the player drags the hand holding the lipstick (hung on the ragdoll
// dragger's spring) across a face; the canvas paints where the lipstick's tip is. While the tip
// is over the lips (CanDraw, from LipstickDrawerCollision) each physics step of drawing uses the
// lipstick up a little and sinks its coloured stick; when it is used up the hand moves away to
// the end pose and, 1.5 s later, the story moves one step on ("NextFramePlease").
//
// Each physics step, until the game is over: the canvas paints only while the dragger's spring
// holds a body; a step in which the canvas drew a stroke with the tip on the lips counts.
class LiptickGameHandler : public Component {
    PW_TYPE(LiptickGameHandler)
public:
    Ref<DrawingCanvas> Canvas;
    // The dragger object with the SpringJoint2D (see RagdollDragger).
    Ref<Object> Dragger;
    // End pose of the hand.
    Ref<Object> EndPosTransform;
    // Moved one step on at the end.
    Ref<pw::game::Navigator> Navigator;
    // Physics steps of drawing on the lips until the lipstick is used up; default 300.
    float FramesBeforeComplete = 300.0f;
    Ref<Object> HandObject;
    // The lipstick's coloured stick, which sinks 1.5 units (local y) as the lipstick is used.
    Ref<Object> LipstickJuiceObject;
    // Not read.
    Ref<Camera> GameCamera;
    // The lipstick's tip is over the lips; default true.
    bool CanDraw = true;

    static void Describe(TypeBuilder<LiptickGameHandler>& t);

    // Back to the start: counter 0, hand at its start with no rotation, stick full, canvas cleared.
    void ResetGame();
    // The screen position of t (through the main camera) minus the pointer's screen position.
    Vec2 GetOffsetPosition(const Object& t);
    void NextFramePlease();

    int Counter() const { return _counter; }
    bool IsGameOver() const { return _isGameOver; }

    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    int _counter = 0;
    Vec3 _handStartPosition{0.0f};
    float _startJuiceY = 0.0f;
    float _endJuiceY = 0.0f;
    bool _isGameOver = false;
    Ref<SpringJoint2D> _dragJoint;
    bool _reported = false;
};

} // namespace pw::game
