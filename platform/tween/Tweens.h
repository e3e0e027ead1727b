#pragma once

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pw {

// The kinds of plain value a value tween moves.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Vec4> || std::same_as<T, Color>;

// Every running tween of a world. World::Get<Tweens>() reaches it; the frame moves all tweens on
// at its tween moment (after routines and delayed calls, before the late hooks), in the order
// they were made, so of two tweens of one value the later one wins.
//
// Tweens made while the tweens move (in a callback) first move in the next frame. A tween made
// earlier in a frame moves by that whole frame's time at the tween moment.
class Tweens : public Service {
public:
    static constexpr int ServicePriority = 300;

    explicit Tweens(World& world);

    // The ease of every new tween unless it sets its own; out-quad.
    Ease DefaultEase = Ease::OutQuad;

    // Reduced motion (a player's preference): tweens made while it is on ease gently (back,
    // elastic and bounce curves run as quad curves of the same direction), and shakes and
    // punches move ReducedMotionStrength of their strength. Default off.
    static constexpr float ReducedMotionStrength = 0.2f;
    void SetReducedMotion(bool on) { _reducedMotion = on; }
    bool ReducedMotion() const { return _reducedMotion; }
    // 1, or ReducedMotionStrength with reduced motion on.
    float MotionStrength() const { return _reducedMotion ? ReducedMotionStrength : 1.0f; }

    // A tween of anything: begin takes the start value when the delay is over, apply writes the
    // value for eased progress (see Tween). The typed tweens below and other packages' shortcuts
    // are made with it.
    Tween& Add(TweenTarget target, float duration, Tween::Begin begin, Tween::Apply apply);

    // From the value that get returns when the tween starts, to end. target is what the value
    // belongs to (its tweens end with it, and Kill and Complete find them by it).
    template <TweenValue T>
    Tween& To(TweenTarget target, std::type_identity_t<std::function<T()>> get,
              std::type_identity_t<std::function<void(T)>> set, T end, float duration);
    // From start to end.
    template <TweenValue T>
    Tween& FromTo(TweenTarget target, std::type_identity_t<std::function<void(T)>> set, T start, T end,
                  float duration);
    // The same, written straight to a value: the value must live as long as the target, which
    // is what it belongs to. A float tween of this kind is the cheapest to move.
    template <TweenValue T> Tween& To(TweenTarget target, T* value, T end, float duration);
    template <TweenValue T> Tween& FromTo(TweenTarget target, T* value, T start, T end, float duration);
    // Types text character by character (rich-text markup kept whole, see TextTyping), from none
    // to all of it; set is called whenever the shown text changes.
    Tween& TypeText(TweenTarget target, std::function<void(const std::string&)> set, std::string text,
                    float duration);

    // Ends the active tweens of a target; with complete they jump to their final values and call
    // their callbacks first. Tweens that those callbacks start are not touched. Returns the count.
    int Kill(const TweenTarget& target, bool complete = false);
    // Completes the active tweens of a target (see Tween::Complete). Returns the count.
    int Complete(const TweenTarget& target, bool withCallbacks = true);
    int KillById(std::string_view id, bool complete = false);
    void KillAll(bool complete = false);

    // Whether any tween with this id is active (waiting out its delay counts).
    bool IsActive(std::string_view id) const;
    // Whether the target has an active tween.
    bool IsTweening(const TweenTarget& target) const;
    int ActiveCount() const;

    void OnTweens() override;

private:
    friend class Tween;

    // While held (a callback running), no pass sweeps ended tweens away, so that the tweens in
    // hand stay valid.
    class Hold {
    public:
        explicit Hold(Tweens& tweens) : _tweens(tweens) { ++_tweens._holds; }
        ~Hold() { --_tweens._holds; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Tweens& _tweens;
    };

    // Makes a tween with the given record flags (the kind of value it writes).
    Tween& Make(TweenTarget target, float duration, Tween::Begin begin, Tween::Apply apply,
                std::uint16_t flags = 0);
    // A float tween: kept in its record, written through out or handed to set.
    Tween& MakeFloat(TweenTarget target, float duration, float* out, std::function<float()> get,
                     std::function<void(float)> set, float start, float end, bool takesStart);
    template <class Match> std::vector<Tween*> Matching(Match match) const;
    Tween& Ended();
    // The state bits and the curve of a tween; a change that may move it into or out of a group
    // (see Group) has the groups found again after the next pass.
    void SetFlags(std::size_t index, std::uint16_t flags);
    void SetCurve(std::size_t index, Ease curve);
    // A tween of a group no longer belongs there.
    void Leave(std::size_t index);
    // A tween's loops are set anew: in a group it leaves it.
    void LoopsChanged(std::size_t index);
    // Moves on the tweens of a group from first (up to last) for which nothing but their own
    // numbers is needed this frame: the first that reaches the end of a loop, or whose target is
    // gone, is left to itself. Returns the first tween it left.
    std::size_t MoveGroup(std::size_t first, std::size_t last, Ease curve, float dt);
    // The same for a group in step: one clock, one progress for all.
    std::size_t MoveInStep(std::size_t first, std::size_t last, Ease curve, float dt);
    // How many of the n tweens from first a group may move: up to the first whose target is gone
    // or that left the group.
    std::size_t Reach(std::size_t first, std::size_t n) const;
    // Whether two tweens keep the same clock: elapsed time, length, direction and loops.
    bool InStep(std::size_t a, std::size_t b) const;
    void FindGroups();
    bool Running(std::size_t index) const;
    void Sweep();

    // A run of tweens made one after another that write a float straight, are started and still
    // running, ease with one named curve of default shape, do not snap, have no update callback
    // and go by one clock. A frame moves such a run from its own numbers, several at a time. The
    // runs are found again after a pass in which tweens joined or left them; until then the
    // tweens that left are listed, and move by themselves.
    struct Group {
        std::size_t First = 0;
        std::size_t End = 0;
        Ease Curve = Ease::Linear;
        bool RealTime = false;
        // Every tween of the group is in step with the first (see InStep): tweens started
        // together with one length stay so until one is changed.
        bool InStep = false;
    };

    bool _reducedMotion = false;
    World& _world;
    // What a frame reads of each tween, one list per number, in the order the tweens were made.
    std::vector<float> _elapsed;   // seconds into the current loop; before the start, minus the delay left
    std::vector<float> _durations; // seconds a loop lasts
    std::vector<float> _from;      // a float tween's values; other tweens keep theirs in their apply
    std::vector<float> _to;
    std::vector<float*> _outs;         // where a straight float tween writes
    std::vector<std::uint16_t> _flags; // TweenState bits
    std::vector<std::uint8_t> _curves; // the ease in force: the tween's own, or its gentle form
    std::vector<Tween*> _owners;       // the tween of each entry
    std::vector<const void*> _keys;    // the identity of each entry's target
    std::vector<Group> _groups;
    std::vector<Group> _foundGroups; // FindGroups' runs before the ones in step are parted off
    // The entries of the groups where a target begins (the first of a group, and every one whose
    // target is not that of the one before it), in order: a group's targets are looked at once each.
    std::vector<std::size_t> _targetStarts;
    std::vector<std::size_t> _left;
    bool _groupsDue = false;
    bool _groupsStale = false; // more have left than are listed
    std::vector<std::unique_ptr<Tween>> _dying;
    std::shared_ptr<TweenSlots> _slots = std::make_shared<TweenSlots>();
    bool _moving = false;
    bool _sweepDue = false;
    int _holds = 0;
};

namespace tweenvalue {

inline float Mix(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}
template <int N> glm::vec<N, float> Mix(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float t) {
    return a * (1.0f - t) + b * t;
}
inline Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
inline float Snap(float v) {
    return std::round(v);
}
template <int N> glm::vec<N, float> Snap(const glm::vec<N, float>& v) {
    return glm::round(v);
}
// Colours do not snap: 0..1 components would only ever read 0 or 1.
inline Color Snap(const Color& v) {
    return v;
}

} // namespace tweenvalue

template <TweenValue T>
Tween& Tweens::FromTo(TweenTarget target, std::type_identity_t<std::function<void(T)>> set, T start, T end,
                      float duration) {
    if (!set) {
        Log::Error("Tweens: a value tween needs a setter");
        return Ended();
    }
    if constexpr (std::is_same_v<T, float>) {
        return MakeFloat(std::move(target), duration, nullptr, nullptr, std::move(set), start, end, false);
    } else {
        return Add(std::move(target), duration, nullptr,
                   [set = std::move(set), start, end](Tween& tween, float eased) {
                       T value = tweenvalue::Mix(start, end, eased);
                       set(tween.IsSnapping() ? tweenvalue::Snap(value) : value);
                   });
    }
}

template <TweenValue T>
Tween& Tweens::To(TweenTarget target, std::type_identity_t<std::function<T()>> get,
                  std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
    if (!get || !set) {
        Log::Error("Tweens: a value tween needs a getter and a setter");
        return Ended();
    }
    if constexpr (std::is_same_v<T, float>) {
        return MakeFloat(std::move(target), duration, nullptr, std::move(get), std::move(set), 0.0f, end,
                         true);
    } else {
        auto start = std::make_shared<T>();
        return Add(
            std::move(target), duration, [get = std::move(get), start](Tween&) { *start = get(); },
            [set = std::move(set), start, end](Tween& tween, float eased) {
                T value = tweenvalue::Mix(*start, end, eased);
                set(tween.IsSnapping() ? tweenvalue::Snap(value) : value);
            });
    }
}

template <TweenValue T> Tween& Tweens::FromTo(TweenTarget target, T* value, T start, T end, float duration) {
    if (value == nullptr) {
        Log::Error("Tweens: a value tween needs a setter");
        return Ended();
    }
    if constexpr (std::is_same_v<T, float>) {
        return MakeFloat(std::move(target), duration, value, nullptr, nullptr, start, end, false);
    } else {
        return Add(std::move(target), duration, nullptr, [value, start, end](Tween& tween, float eased) {
            T v = tweenvalue::Mix(start, end, eased);
            *value = tween.IsSnapping() ? tweenvalue::Snap(v) : v;
        });
    }
}

template <TweenValue T> Tween& Tweens::To(TweenTarget target, T* value, T end, float duration) {
    if (value == nullptr) {
        Log::Error("Tweens: a value tween needs a setter");
        return Ended();
    }
    if constexpr (std::is_same_v<T, float>) {
        return MakeFloat(std::move(target), duration, value, nullptr, nullptr, 0.0f, end, true);
    } else {
        auto start = std::make_shared<T>();
        return Add(
            std::move(target), duration, [value, start](Tween&) { *start = *value; },
            [value, start, end](Tween& tween, float eased) {
                T v = tweenvalue::Mix(*start, end, eased);
                *value = tween.IsSnapping() ? tweenvalue::Snap(v) : v;
            });
    }
}

} // namespace pw
