#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace pw {

Tween* TweenHandle::Get() const {
    std::shared_ptr<const TweenSlots> slots = _slots.lock();
    if (slots == nullptr || _slot >= slots->Generations.size() || slots->Generations[_slot] != _generation) {
        return nullptr;
    }
    Tween* tween = slots->Items[_slot].get();
    return tween != nullptr && tween->IsActive() ? tween : nullptr;
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* tween = Get()) {
        tween->Kill(complete);
    }
}

void TweenHandle::Complete(bool withCallbacks) const {
    if (Tween* tween = Get()) {
        tween->Complete(withCallbacks);
    }
}

Tween::Tween(Tweens& owner, TweenTarget target, Begin begin, Apply apply, Ease ease)
    : _owner(&owner), _target(std::move(target)), _apply(std::move(apply)), _begin(std::move(begin)),
      _ease(ease) {}

std::uint16_t Tween::Flags() const {
    return _owner->_flags[_record];
}

float& Tween::Elapsed() const {
    return _owner->_elapsed[_record];
}

void Tween::SetFlag(std::uint16_t flag, bool on) {
    std::uint16_t flags = Flags();
    _owner->SetFlags(_record, static_cast<std::uint16_t>(on ? flags | flag : flags & ~flag));
}

bool Tween::IsActive() const {
    return (Flags() & TweenState::Ended) == 0;
}

bool Tween::IsStarted() const {
    return (Flags() & TweenState::Started) != 0;
}

float Tween::Duration() const {
    return _owner->_durations[_record];
}

bool Tween::IsRealTime() const {
    return (Flags() & TweenState::RealTime) != 0;
}

bool Tween::IsSnapping() const {
    return (Flags() & TweenState::Snapping) != 0;
}

TweenHandle Tween::Handle() const {
    return TweenHandle(_owner->_slots, _slot, _owner->_slots->Generations[_slot]);
}

namespace {

// The gentle curve of the same direction for the curves that overshoot or swing.
Ease Gentle(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::InElastic:
    case Ease::InBounce:
        return Ease::InQuad;
    case Ease::OutBack:
    case Ease::OutElastic:
    case Ease::OutBounce:
        return Ease::OutQuad;
    case Ease::InOutBack:
    case Ease::InOutElastic:
    case Ease::InOutBounce:
        return Ease::InOutQuad;
    default:
        return ease;
    }
}

bool IsDefault(const EaseShape& shape) {
    EaseShape plain;
    return shape.Overshoot == plain.Overshoot && shape.Amplitude == plain.Amplitude &&
           shape.Period == plain.Period;
}

} // namespace

void Tween::UpdateCurve() {
    _owner->SetCurve(_record, _gentle ? Gentle(_ease) : _ease);
    SetFlag(TweenState::OwnCurve, _curve != nullptr);
    SetFlag(TweenState::OwnShape, !IsDefault(_shape));
}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    _curve = nullptr;
    UpdateCurve();
    return *this;
}

Tween& Tween::SetEase(Ease ease, float strength) {
    EaseShape shape;
    shape.Overshoot = strength;
    shape.Amplitude = strength;
    return SetEase(ease, shape);
}

Tween& Tween::SetEase(Ease ease, const EaseShape& shape) {
    _shape = shape;
    return SetEase(ease);
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    _curve = std::move(curve);
    UpdateCurve();
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (IsStarted()) {
        return *this;
    }
    if (!(seconds >= 0.0f)) {
        Log::Warning("Tween: delay " + std::to_string(seconds) + " is read as 0");
        seconds = 0.0f;
    }
    _delay = seconds;
    Elapsed() = -seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // Other loops may take the tween out of step with its group.
    _owner->LoopsChanged(_record);
    _loops = count < 0 ? -1 : count;
    _loopType = type;
    SetFlag(TweenState::Backwards, _loopType == LoopType::Yoyo && _completedLoops % 2 == 1);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    SetFlag(TweenState::RealTime, realTime);
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    SetFlag(TweenState::Snapping, snapping);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    SetFlag(TweenState::Watched, _onUpdate != nullptr);
    return *this;
}

void Tween::End() {
    SetFlag(TweenState::Ended, true);
    _owner->_sweepDue = true;
}

void Tween::Kill(bool complete) {
    if (complete) {
        Complete(true);
        return;
    }
    End();
}

void Tween::Complete(bool withCallbacks) {
    if (!IsActive()) {
        return;
    }
    if (!_target.IsAlive()) {
        End();
        return;
    }
    // Callbacks may run a frame; this tween stays until they are done.
    Tweens::Hold hold(*_owner);
    if (!IsStarted()) {
        Start();
        if (!IsActive()) {
            return;
        }
    }
    Finish(withCallbacks);
}

void Tween::Start() {
    SetFlag(TweenState::Started, true);
    if ((Flags() & TweenState::TakesStart) == 0) {
        if (_begin) {
            _begin(*this);
        }
    } else if (_get) {
        float start = _get();
        _owner->_from[_record] = start;
    } else if (float* out = _owner->_outs[_record]) {
        _owner->_from[_record] = *out;
    }
}

void Tween::WriteAt(float linear) {
    Write(_curve ? _curve(linear) : Evaluate(static_cast<Ease>(_owner->_curves[_record]), linear, _shape));
}

void Tween::Write(float eased) {
    const std::uint16_t flags = Flags();
    bool snap = (flags & TweenState::Snapping) != 0;
    if ((flags & (TweenState::Direct | TweenState::Setter)) != 0) {
        float value = tweenvalue::Mix(_owner->_from[_record], _owner->_to[_record], eased);
        value = snap ? tweenvalue::Snap(value) : value;
        if ((flags & TweenState::Direct) != 0) {
            *_owner->_outs[_record] = value;
        } else {
            _set(value);
        }
    } else if (_apply) {
        _apply(*this, eased);
    }
}

void Tween::Finish(bool withCallbacks) {
    // Zero loops play like one: a tween always reaches its end once.
    bool backAtStart = _loopType == LoopType::Yoyo && _loops > 0 && _loops % 2 == 0;
    // The exact ends, whatever the curve does near them.
    Write(backAtStart ? 0.0f : 1.0f);
    // Ended before the callbacks run, so they see it gone and may start tweens on the same target.
    End();
    if (!withCallbacks) {
        return;
    }
    Tweens::Hold hold(*_owner);
    if (_onUpdate) {
        _onUpdate();
    }
    if (_onComplete) {
        _onComplete();
    }
}

void Tween::Advance(double dt) {
    if (!IsActive()) {
        return;
    }
    if (!_target.IsAlive()) {
        End();
        return;
    }
    Tweens::Hold hold(*_owner);
    // Before the start the elapsed time counts up from minus the delay, so the time past the
    // delay's end is already in it when the tween starts.
    // In float steps, as the service moves runs of tweens, so that both read alike.
    Elapsed() += static_cast<float>(dt);
    if (!IsStarted()) {
        if (Elapsed() < 0.0f) {
            return;
        }
        Start();
        if (!IsActive()) {
            return;
        }
    }
    bool endless = _loops < 0;
    int loops = std::max(_loops, 1);
    const float duration = Duration();
    if (duration <= 0.0f) {
        // A loop that takes no time: a counted tween is done at once, an endless one sits at the
        // end of its loop.
        if (!endless) {
            _completedLoops = loops;
            Finish(true);
            return;
        }
        ++_completedLoops;
        WriteAt(1.0f);
    } else {
        float& elapsed = Elapsed();
        while (elapsed >= duration) {
            ++_completedLoops;
            if (!endless && _completedLoops >= loops) {
                Finish(true);
                return;
            }
            // The time past the end of a loop carries into the next, so loops keep their length.
            elapsed -= duration;
        }
        bool backwards = _loopType == LoopType::Yoyo && _completedLoops % 2 == 1;
        SetFlag(TweenState::Backwards, backwards);
        float linear = elapsed / duration;
        WriteAt(backwards ? 1.0f - linear : linear);
    }
    if (!IsActive()) {
        return;
    }
    if (_onUpdate) {
        _onUpdate();
    }
}

} // namespace pw
