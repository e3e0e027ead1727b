#pragma once

#include "platform/core/Component.h"
#include "platform/fsm/StateMachine.h"
#include "platform/sound/AudioSource.h"

#include <vector>

namespace pw::game {

// The big hand of a clock that other components turn. It drives the small hand, ticks (two
// alternating pitches) at every tenth of the way, lets the hidden pictures replace one another
// at equal steps, and once the big hand has made _rotationAmount full clockwise turns sends
// "EndGameExternal" to TargetStateMachine (on every frame while it stays past that).
class ClockPointer : public Component {
    PW_TYPE(ClockPointer)
public:
    // The small hand.
    Ref<Object> SmallClockPointer;
    // Objects with a SpriteRenderer, faded in one after the other.
    std::vector<Ref<Object>> HiddenObjects;
    Ref<StateMachine> TargetStateMachine;
    // Full turns of the big hand needed; default 4.
    float _rotationAmount = 4.0f;
    // Degrees the count starts at (where the small hand starts); default 240.
    float _smallPointerStartTotalAngles = 240.0f;

    static void Describe(TypeBuilder<ClockPointer>& t);

    float TotalAngles() const { return _totalAngles; }
    float MaxAngles() const { return _maxAngles; }
    int CurrentHiddenIndex() const { return _currentHiddenIndex; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void FadeHidden(int i, float alpha);
    void Tick();

    Object* _rect = nullptr;
    float _smallPointerOffset = 0.0f;
    float _angle = 0.0f;
    float _prevAngle = 0.0f;
    float _totalAngles = 0.0f;
    int _currentHiddenIndex = 1;
    float _maxAngles = 1000.0f;
    Ref<AudioSource> source;
    bool tock = false;
    float _tickDivider = 0.1f;
    bool _reportedMachine = false;
};

} // namespace pw::game
