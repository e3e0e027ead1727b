#pragma once

#include "platform/core/Reflection.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTarget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pw {

// How a tween with several loops goes round: Restart jumps back to the start value at each new
// loop; Yoyo plays every second loop backwards, from the end value back to the start.
enum class LoopType { Restart, Yoyo };
PW_ENUM(LoopType, {"Restart", 0}, {"Yoyo", 1})

class Tween;
class Tweens;
struct TweenSlots;

// A reference to a tween that may be kept across frames. It never dangles: once the tween has
// ended (finished, killed, or its target destroyed) Get() is nullptr and the calls do nothing;
// once the tween is swept from its service, or the service is gone, its slot is seen as stale.
class TweenHandle {
public:
    TweenHandle() = default;
    Tween* Get() const;
    bool IsActive() const { return Get() != nullptr; }
    void Kill(bool complete = false) const;
    void Complete(bool withCallbacks = true) const;

private:
    friend class Tween;
    TweenHandle(std::weak_ptr<const TweenSlots> slots, std::uint32_t slot, std::uint32_t generation)
        : _slots(std::move(slots)), _slot(slot), _generation(generation) {}
    std::weak_ptr<const TweenSlots> _slots;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

// The numbers of one tween that its service reads every frame, kept in one contiguous list in the
// order the tweens were made, so that a frame of tweens walks plain memory. Everything else of the
// tween (its target, callbacks, id, loop count) stays in its Tween, which the service keeps in a
// list beside the records with the targets' identities.
struct TweenRecord {
    enum Flag : std::uint16_t {
        Started = 1 << 0,
        Ended = 1 << 1,
        RealTime = 1 << 2,
        Backwards = 1 << 3, // the current loop is a yo-yo loop on its way back
        Snapping = 1 << 4,
        Watched = 1 << 5,     // has an update callback
        OwnCurve = 1 << 6,    // eases with a curve function of its own
        OwnShape = 1 << 7,    // eases with other than the default shape settings
        Direct = 1 << 8,      // a float written straight through Out
        Setter = 1 << 9,      // a float handed to its setter
        TakesStart = 1 << 10, // a float tween that reads its start value when it starts
        SameTarget = 1 << 11, // has the target of the record before it
    };

    // Seconds into the current loop; before the start, minus the delay still to wait.
    double Elapsed = 0.0;
    float Duration = 0.0f;
    // The values of a float tween (Direct or Setter); other tweens keep theirs in their apply.
    float From = 0.0f;
    float To = 0.0f;
    std::uint16_t Flags = 0;
    // The ease in force (an Ease): the tween's own, or its gentle form under reduced motion.
    std::uint8_t Curve = 0;
    float* Out = nullptr; // where a Direct tween writes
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
// keep a TweenHandle to reach the tween later. Only a Tweens service makes tweens.
class Tween {
public:
    // Called once when the delay is over: takes the start value.
    using Begin = std::function<void(Tween&)>;
    // Writes the value for eased progress: 0 is the start value, 1 the end value; back and
    // elastic eases go beyond both.
    using Apply = std::function<void(Tween&, float eased)>;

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

    bool IsActive() const;
    // The delay is over and the start value is taken.
    bool IsStarted() const;
    const TweenTarget& Target() const { return _target; }
    const std::string& Id() const { return _id; }
    float Duration() const;
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    // Loops played to their end so far.
    int CompletedLoops() const { return _completedLoops; }
    bool IsRealTime() const;
    bool IsSnapping() const;
    Ease GetEase() const { return _ease; }
    TweenHandle Handle() const;

    // Moves the tween on by dt seconds of its clock; the Tweens service calls it once per frame.
    void Advance(double dt);

private:
    friend class Tweens;
    Tween(Tweens& owner, TweenTarget target, Begin begin, Apply apply, Ease ease);

    TweenRecord& Record() const;
    void SetFlag(std::uint16_t flag, bool on);
    void UpdateCurve();
    void End();
    void Start();
    void WriteAt(float linear);
    void Write(float eased);
    void Finish(bool withCallbacks);

    // What a frame reads of a tween that moves by itself comes first, together.
    Tweens* _owner;
    std::size_t _record = 0; // index in the owner's records, kept up by the owner
    TweenTarget _target;
    int _loops = 1;
    int _completedLoops = 0;
    LoopType _loopType = LoopType::Restart;
    EaseShape _shape;
    // A float tween's setter (and below, its getter, read at the start).
    std::function<void(float)> _set;
    std::function<float(float)> _curve;
    std::function<void()> _onUpdate;
    Apply _apply;

    std::uint32_t _slot = 0; // index in the owner's slots, for handles
    Begin _begin;
    std::function<float()> _get;
    Ease _ease;
    bool _gentle = false; // made under reduced motion
    std::function<void()> _onComplete;
    std::string _id;
    float _delay = 0.0f;
};

// A service's tweens by slot. Handles share it weakly: a slot's generation moves on when its tween
// is swept, and the whole table goes with the service.
struct TweenSlots {
    std::vector<std::unique_ptr<Tween>> Items;
    std::vector<std::uint32_t> Generations;
    std::vector<std::uint32_t> Free;
};

} // namespace pw
