#pragma once

#include "platform/core/Reflection.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

#include <functional>
#include <memory>
#include <string>

namespace pw {

// How a tween with several loops goes round: Restart jumps back to the start value at each new
// loop; Yoyo plays every second loop backwards, from the end value back to the start.
enum class LoopType { Restart, Yoyo };
PW_ENUM(LoopType, {"Restart", 0}, {"Yoyo", 1})

class Tween;

// A reference to a tween that may be kept across frames. It never dangles: once the tween has
// ended (finished, killed, or its target destroyed) Get() is nullptr and the calls do nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    Tween* Get() const;
    bool IsActive() const { return Get() != nullptr; }
    void Kill(bool complete = false) const;
    void Complete(bool withCallbacks = true) const;

private:
    friend class Tween;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : _tween(std::move(tween)) {}
    std::weak_ptr<Tween> _tween;
};

// One running change of a value over time, made by the Tweens service or one of the shortcuts.
// Settings are chained right after creation: tweens.To(...).SetEase(Ease::OutBack).SetDelay(1).
//
// A tween waits out its delay, then takes its start value (so "from where it is" means where it
// is when the delay ends), then moves towards its end value once per frame at the tween moment
// of the frame, in game time unless set to real time. After its last loop it sets the exact
// final value and calls its update and completion callbacks, in that order.
//
// The reference returned on creation stays valid until the service's next tween pass at least;
// keep a TweenHandle to reach the tween later.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Called once when the delay is over: takes the start value.
    using Begin = std::function<void(Tween&)>;
    // Writes the value for eased progress: 0 is the start value, 1 the end value; back and
    // elastic eases go beyond both.
    using Apply = std::function<void(Tween&, float eased)>;

    Tween(TweenTarget target, float duration, Begin begin, Apply apply, Ease ease);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // strength: the overshoot of back eases, the amplitude of elastic eases; others ignore it.
    Tween& SetEase(Ease ease, float strength);
    Tween& SetEase(Ease ease, const EaseShape& shape);
    // A curve of its own, from linear progress 0..1 to eased progress (0 and 1 at the ends).
    Tween& SetEase(std::function<float(float)> curve);
    // Seconds to wait before starting; only before the tween has started.
    Tween& SetDelay(float seconds);
    // count: how many times the tween plays; -1 (or any negative count) plays without end.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // A name that IsActive, KillById ask for; several tweens may share one.
    Tween& SetId(std::string id);
    // Real time runs on while the game is paused or slowed down (time scale).
    Tween& SetRealTime(bool realTime = true);
    // Written values are rounded to whole numbers (per component).
    Tween& SetSnapping(bool snapping = true);
    // Called once after the final value is written; not for endless loops unless completed.
    Tween& OnComplete(std::function<void()> callback);
    // Called after every frame in which the tween wrote its value.
    Tween& OnUpdate(std::function<void()> callback);

    // Ends the tween where it is; with complete, it first jumps to its final value and calls its
    // callbacks (as Complete(true)).
    void Kill(bool complete = false);
    // Jumps to the final value: the end value, or the start value for an even number of yo-yo
    // loops; an endless tween stops at its end value. The callbacks are called when asked for.
    // A tween whose target is gone ends quietly instead.
    void Complete(bool withCallbacks = true);

    bool IsActive() const { return !_ended; }
    // The delay is over and the start value is taken.
    bool IsStarted() const { return _started; }
    const TweenTarget& Target() const { return _target; }
    const std::string& Id() const { return _id; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    // Loops played to their end so far.
    int CompletedLoops() const { return _completedLoops; }
    bool IsRealTime() const { return _realTime; }
    bool IsSnapping() const { return _snapping; }
    Ease GetEase() const { return _ease; }
    TweenHandle Handle() { return TweenHandle(weak_from_this()); }

    // Moves the tween on by dt seconds of its clock; the Tweens service calls it once per frame.
    void Advance(double dt);

private:
    friend class Tweens;
    void Start();
    void WriteAt(float linear);
    void Finish(bool withCallbacks);

    TweenTarget _target;
    float _duration;
    Begin _begin;
    Apply _apply;
    Ease _ease;
    bool _gentle = false; // made under reduced motion
    EaseShape _shape;
    std::function<float(float)> _curve;
    std::function<void()> _onComplete;
    std::function<void()> _onUpdate;
    std::string _id;
    float _delay = 0.0f;
    double _delayLeft = 0.0;
    double _elapsed = 0.0; // seconds into the current loop
    int _loops = 1;
    int _completedLoops = 0;
    LoopType _loopType = LoopType::Restart;
    bool _realTime = false;
    bool _snapping = false;
    bool _started = false;
    bool _ended = false;
};

} // namespace pw
