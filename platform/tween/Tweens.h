#pragma once

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

#include <cmath>
#include <concepts>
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
    bool _reducedMotion = false;
    template <class Match> std::vector<std::shared_ptr<Tween>> Matching(Match match) const;
    Tween& Ended();

    World& _world;
    std::vector<std::shared_ptr<Tween>> _tweens;
    bool _moving = false;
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
    return Add(std::move(target), duration, nullptr,
               [set = std::move(set), start, end](Tween& tween, float eased) {
                   T value = tweenvalue::Mix(start, end, eased);
                   set(tween.IsSnapping() ? tweenvalue::Snap(value) : value);
               });
}

template <TweenValue T>
Tween& Tweens::To(TweenTarget target, std::type_identity_t<std::function<T()>> get,
                  std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
    if (!get || !set) {
        Log::Error("Tweens: a value tween needs a getter and a setter");
        return Ended();
    }
    auto start = std::make_shared<T>();
    return Add(
        std::move(target), duration, [get = std::move(get), start](Tween&) { *start = get(); },
        [set = std::move(set), start, end](Tween& tween, float eased) {
            T value = tweenvalue::Mix(*start, end, eased);
            set(tween.IsSnapping() ? tweenvalue::Snap(value) : value);
        });
}

} // namespace pw
