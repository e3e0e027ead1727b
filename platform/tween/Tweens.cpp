/*
 * Keeps a world's tweens in one list and moves them on once per frame. The creating calls append
 * to it through Add; kills and completions end tweens but leave them in the list until OnTweens
 * has advanced it and erases the ended ones. Until then the queries have to skip ended tweens
 * themselves, and references from Add stay valid.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TextTyping.h"

#include <algorithm>

namespace pw {

Tweens::Tweens(World& world) : _world(world) {}

Tween& Tweens::Add(TweenTarget target, float duration, Tween::Begin begin, Tween::Apply apply) {
    auto tween =
        std::make_shared<Tween>(std::move(target), duration, std::move(begin), std::move(apply), DefaultEase);
    tween->_gentle = _reducedMotion;
    _tweens.push_back(tween);
    return *tween;
}

Tween& Tweens::TypeText(TweenTarget target, std::function<void(const std::string&)> set, std::string text,
                        float duration) {
    if (!set) {
        Log::Error("Tweens: a text tween needs a setter");
        return Ended();
    }
    int total = TextTyping::VisibleCount(text);
    // -1: nothing written yet, so the first frame writes even an empty start.
    auto shown = std::make_shared<int>(-1);
    return Add(std::move(target), duration, nullptr,
               [set = std::move(set), text = std::move(text), total, shown](Tween&, float eased) {
                   // Clamped because some eases leave 0..1: with 10 characters, 0.37 shows 3, 1.15
                   // gives 11 and is held at 10, and -0.05 gives -1 and is held at 0.
                   int count =
                       std::clamp(static_cast<int>(std::floor(eased * static_cast<float>(total))), 0, total);
                   if (eased >= 1.0f) {
                       count = total;
                   }
                   // Many frames land on the same count, so the setter runs only on a change; a
                   // restarting loop drops to a smaller count and writes again.
                   if (count == *shown) {
                       return;
                   }
                   *shown = count;
                   set(TextTyping::Prefix(text, count));
               });
}

// Gives a refused creation a valid tween to chain settings on. It is already killed, so its
// callbacks never run, and the sweep in OnTweens erases it.
Tween& Tweens::Ended() {
    Tween& tween = Add(nullptr, 0.0f, nullptr, nullptr);
    tween.Kill();
    return tween;
}

// Returns shared copies, so callers can run callbacks that append to _tweens without disturbing
// their own loop.
template <class Match> std::vector<std::shared_ptr<Tween>> Tweens::Matching(Match match) const {
    std::vector<std::shared_ptr<Tween>> out;
    for (const auto& tween : _tweens) {
        if (tween->IsActive() && match(*tween)) {
            out.push_back(tween);
        }
    }
    return out;
}

int Tweens::Kill(const TweenTarget& target, bool complete) {
    // Tweens made without a target all share the null key, so matching on it would end unrelated
    // ones.
    if (target.IsNone()) {
        return 0;
    }
    // Taken first, so tweens started by completion callbacks stay.
    auto tweens = Matching([&](const Tween& t) { return t.Target() == target; });
    for (const auto& tween : tweens) {
        tween->Kill(complete);
    }
    return static_cast<int>(tweens.size());
}

int Tweens::Complete(const TweenTarget& target, bool withCallbacks) {
    if (target.IsNone()) {
        return 0;
    }
    auto tweens = Matching([&](const Tween& t) { return t.Target() == target; });
    for (const auto& tween : tweens) {
        tween->Complete(withCallbacks);
    }
    return static_cast<int>(tweens.size());
}

int Tweens::KillById(std::string_view id, bool complete) {
    if (id.empty()) {
        return 0;
    }
    auto tweens = Matching([&](const Tween& t) { return t.Id() == id; });
    for (const auto& tween : tweens) {
        tween->Kill(complete);
    }
    return static_cast<int>(tweens.size());
}

void Tweens::KillAll(bool complete) {
    for (const auto& tween : Matching([](const Tween&) { return true; })) {
        tween->Kill(complete);
    }
}

bool Tweens::IsActive(std::string_view id) const {
    if (id.empty()) {
        return false;
    }
    // A tween whose target has gone stays active until its next Advance, so the target is asked as
    // well.
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& t) {
        return t->IsActive() && t->Id() == id && t->Target().IsAlive();
    });
}

bool Tweens::IsTweening(const TweenTarget& target) const {
    if (target.IsNone()) {
        return false;
    }
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& t) {
        return t->IsActive() && t->Target() == target && t->Target().IsAlive();
    });
}

int Tweens::ActiveCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) {
        return t->IsActive() && t->Target().IsAlive();
    }));
}

void Tweens::OnTweens() {
    // A callback that leads back here would advance tweens twice, and its erase would shift the
    // list under the running loop.
    if (_moving) {
        return;
    }
    _moving = true;
    const Time& time = _world.GetTime();
    // Only the tweens made before this pass; the list may grow inside callbacks.
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that adds a tween can reallocate the list.
        std::shared_ptr<Tween> tween = _tweens[i];
        tween->Advance(tween->IsRealTime() ? time.RealDeltaTime : time.FrameDeltaTime);
    }
    std::erase_if(_tweens, [](const auto& t) { return !t->IsActive(); });
    _moving = false;
}

} // namespace pw
