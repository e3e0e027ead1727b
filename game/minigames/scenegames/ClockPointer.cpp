/*
 * Turns the big hand's angle changes into one running total, from which everything else follows:
 * the small hand's angle, the end event, the picture shown and the ticks. The first frame sets the
 * limit and the small hand's ratio that the later frames divide and multiply by. Pictures and
 * ticks each keep their own progress marker, which only moves forward, so turning back does not
 * replay them.
 */
#include "game/minigames/scenegames/ClockPointer.h"

#include "game/minigames/scenegames/CDController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace pw::game {

PW_COMPONENT(ClockPointer, Component)

namespace {
constexpr float FadeSeconds = 0.7f;
// The small hand goes two thirds of a turn while the big hand makes all of its turns.
constexpr float SmallHandShare = 0.6666667f;
constexpr float TickStep = 0.1f;
constexpr float TockPitch = 0.8f;
} // namespace

void ClockPointer::Describe(TypeBuilder<ClockPointer>& t) {
    t.Field("SmallClockPointer", &ClockPointer::SmallClockPointer)
        .Field("HiddenObjects", &ClockPointer::HiddenObjects)
        .Field("TargetStateMachine", &ClockPointer::TargetStateMachine)
        .As(FieldRole::SendsFixedEvent("EndGameExternal"))
        .Field("_rotationAmount", &ClockPointer::_rotationAmount)
        .Field("_smallPointerStartTotalAngles", &ClockPointer::_smallPointerStartTotalAngles);
}

void ClockPointer::OnFirstFrame() {
    // The limit includes the starting angle: with the defaults, 4 * 360 + 240 = 1680.
    _maxAngles = _rotationAmount * 360.0f + _smallPointerStartTotalAngles;
    _totalAngles = _smallPointerStartTotalAngles;
    // Small-hand degrees per degree of the total: 0.6667 / 4 is about 0.167, so 1440 degrees of
    // the big hand move the small one 240. Zero turns would divide by zero, so the small hand then
    // stays at 0.
    _smallPointerOffset = _rotationAmount != 0.0f ? SmallHandShare / _rotationAmount : 0.0f;
    _rect = &GetObject();
    source = Ref<AudioSource>(GetObject().Get<AudioSource>());
}

void ClockPointer::OnFrame() {
    float z = ZAngle360(GetObject());
    _angle = _prevAngle - z;
    _prevAngle = z;
    // Uses the total from before this frame's change is added, so the small hand follows one frame
    // behind. The minus sign makes it turn clockwise.
    if (Object* small = SmallClockPointer.Get()) {
        small->SetLocalEulerAngles(Vec3(0.0f, 0.0f, -(_totalAngles * _smallPointerOffset)));
    }
    _angle = IgnoreJump(_angle);
    _totalAngles += _angle;

    if (_totalAngles > _maxAngles) {
        SendEventTo(TargetStateMachine, "EndGameExternal", *this, "TargetStateMachine", &_reportedMachine);
    }

    int count = static_cast<int>(HiddenObjects.size());
    // The index counts from 1 and ends at count + 1, which stops the fades. With three pictures
    // and a limit of 1680 they appear above 560, 1120 and 1680, at most one per frame.
    if (count > 0 && _currentHiddenIndex <= count &&
        _totalAngles > _maxAngles * static_cast<float>(_currentHiddenIndex) / static_cast<float>(count)) {
        FadeHidden(_currentHiddenIndex - 1, 1.0f);
        // The first picture has no predecessor to fade out.
        if (_currentHiddenIndex > 1) {
            FadeHidden(_currentHiddenIndex - 2, 0.0f);
        }
        _currentHiddenIndex += 1;
    }

    // The marker starts at 0.1, so the first tick comes above 0.2 of the limit, 336 of 1680.
    float next = _tickDivider + TickStep;
    if (_totalAngles > _maxAngles * next) {
        _tickDivider = next;
        Tick();
    }
}

// A bad entry is logged and skipped, but the caller still advances its index, so later pictures
// are not held up.
void ClockPointer::FadeHidden(int i, float alpha) {
    Object* o = HiddenObjects[static_cast<std::size_t>(i)].Get();
    SpriteRenderer* sprite = o != nullptr ? o->Get<SpriteRenderer>() : nullptr;
    if (sprite == nullptr) {
        Log::Error("ClockPointer on '" + GetObject().Path() + "': HiddenObjects entry " + std::to_string(i) +
                   " has no SpriteRenderer");
        return;
    }
    // The tween calls these lambdas over later frames, so they hold a Ref and test it each time
    // instead of relying on the raw pointer.
    Ref<SpriteRenderer> ref(sprite);
    GetWorld().Get<Tweens>().To<float>(
        sprite, [ref] { return ref ? ref->Color.a : 0.0f; },
        [ref](float a) {
            if (ref) {
                ref->Color.a = a;
            }
        },
        alpha, FadeSeconds);
}

void ClockPointer::Tick() {
    AudioSource* s = source.Get();
    if (s == nullptr) {
        return;
    }
    s->Pitch = tock ? TockPitch : 1.0f;
    s->Play();
    tock = !tock;
}

} // namespace pw::game
