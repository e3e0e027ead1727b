#include "platform/tween/Tween.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace pw {

Tween* TweenHandle::Get() const {
    std::shared_ptr<Tween> tween = _tween.lock();
    return tween != nullptr && tween->IsActive() ? tween.get() : nullptr;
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

Tween::Tween(TweenTarget target, float duration, Begin begin, Apply apply, Ease ease)
    : _target(std::move(target)), _duration(duration), _begin(std::move(begin)), _apply(std::move(apply)),
      _ease(ease) {
    if (!(_duration >= 0.0f)) {
        Log::Warning("Tween: duration " + std::to_string(duration) + " is read as 0");
        _duration = 0.0f;
    }
}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    _curve = nullptr;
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
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_started) {
        return *this;
    }
    if (!(seconds >= 0.0f)) {
        Log::Warning("Tween: delay " + std::to_string(seconds) + " is read as 0");
        seconds = 0.0f;
    }
    _delay = seconds;
    _delayLeft = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    _loops = count < 0 ? -1 : count;
    _loopType = type;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    _realTime = realTime;
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    _snapping = snapping;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (complete) {
        Complete(true);
        return;
    }
    _ended = true;
}

void Tween::Complete(bool withCallbacks) {
    if (_ended) {
        return;
    }
    if (!_target.IsAlive()) {
        _ended = true;
        return;
    }
    if (!_started) {
        Start();
        if (_ended) {
            return;
        }
    }
    Finish(withCallbacks);
}

void Tween::Start() {
    _started = true;
    _delayLeft = 0.0;
    if (_begin) {
        _begin(*this);
    }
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

} // namespace

void Tween::WriteAt(float linear) {
    float eased = _curve ? _curve(linear) : Evaluate(_gentle ? Gentle(_ease) : _ease, linear, _shape);
    if (_apply) {
        _apply(*this, eased);
    }
}

void Tween::Finish(bool withCallbacks) {
    // Zero loops play like one: a tween always reaches its end once.
    bool backAtStart = _loopType == LoopType::Yoyo && _loops > 0 && _loops % 2 == 0;
    if (_apply) {
        // The exact ends, whatever the curve does near them.
        _apply(*this, backAtStart ? 0.0f : 1.0f);
    }
    // Ended before the callbacks run, so they see it gone and may start tweens on the same target.
    _ended = true;
    if (!withCallbacks) {
        return;
    }
    // Copies: a callback may drop this tween's last owner by killing and sweeping.
    std::shared_ptr<Tween> keep = weak_from_this().lock();
    if (_onUpdate) {
        _onUpdate();
    }
    if (_onComplete) {
        _onComplete();
    }
}

void Tween::Advance(double dt) {
    if (_ended) {
        return;
    }
    if (!_target.IsAlive()) {
        _ended = true;
        return;
    }
    if (!_started) {
        _delayLeft -= dt;
        if (_delayLeft > 0.0) {
            return;
        }
        dt = -_delayLeft;
        Start();
        if (_ended) {
            return;
        }
    }
    bool endless = _loops < 0;
    int loops = std::max(_loops, 1);
    if (_duration <= 0.0f) {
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
        _elapsed += dt;
        while (_elapsed >= _duration) {
            ++_completedLoops;
            if (!endless && _completedLoops >= loops) {
                Finish(true);
                return;
            }
            // The time past the end of a loop carries into the next, so loops keep their length.
            _elapsed -= _duration;
        }
        float linear = static_cast<float>(_elapsed / _duration);
        bool backwards = _loopType == LoopType::Yoyo && _completedLoops % 2 == 1;
        WriteAt(backwards ? 1.0f - linear : linear);
    }
    if (_ended) {
        return;
    }
    if (_onUpdate) {
        std::shared_ptr<Tween> keep = weak_from_this().lock();
        _onUpdate();
    }
}

} // namespace pw
