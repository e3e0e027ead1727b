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
    // Moves on the records from first on that need nothing but their own numbers this frame, all
    // of one curve; returns the first record it left.
    std::size_t MoveRun(std::size_t first, std::size_t count, double gameDelta, double realDelta);
    bool Running(std::size_t index) const;
    void Sweep();

    bool _reducedMotion = false;
    World& _world;
    std::vector<TweenRecord> _records;
    std::vector<Tween*> _owners;    // the tween of each record
    std::vector<const void*> _keys; // the identity of each record's target
    std::vector<std::unique_ptr<Tween>> _dying;
    std::shared_ptr<TweenSlots> _slots = std::make_shared<TweenSlots>();
    // The target of the record before the one being moved is known to be alive: it was found so
    // in this pass and no callback has run since.
    bool _aliveKnown = false;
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
