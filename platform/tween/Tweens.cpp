#include "platform/tween/Tweens.h"

#include "platform/tween/TextTyping.h"

#include <algorithm>

namespace pw {

Tweens::Tweens(World& world) : _world(world) {}

Tween& Tweens::Make(TweenTarget target, float duration, Tween::Begin begin, Tween::Apply apply,
                    std::uint16_t flags) {
    if (!(duration >= 0.0f)) {
        Log::Warning("Tween: duration " + std::to_string(duration) + " is read as 0");
        duration = 0.0f;
    }
    TweenSlots& slots = *_slots;
    std::uint32_t slot = 0;
    if (slots.Free.empty()) {
        slot = static_cast<std::uint32_t>(slots.Items.size());
        slots.Items.emplace_back();
        slots.Generations.push_back(0);
    } else {
        slot = slots.Free.back();
        slots.Free.pop_back();
    }
    const void* key = target.Key();
    auto& item = slots.Items[slot];
    item.reset(new Tween(*this, std::move(target), std::move(begin), std::move(apply), DefaultEase));
    Tween& tween = *item;
    tween._slot = slot;
    tween._record = _flags.size();
    tween._gentle = _reducedMotion;
    _elapsed.push_back(0.0f);
    _durations.push_back(duration);
    _from.push_back(0.0f);
    _to.push_back(0.0f);
    _outs.push_back(nullptr);
    _flags.push_back(flags);
    _curves.push_back(0);
    _owners.push_back(&tween);
    _keys.push_back(key);
    tween.UpdateCurve();
    return tween;
}

Tween& Tweens::Add(TweenTarget target, float duration, Tween::Begin begin, Tween::Apply apply) {
    return Make(std::move(target), duration, std::move(begin), std::move(apply));
}

Tween& Tweens::MakeFloat(TweenTarget target, float duration, float* out, std::function<float()> get,
                         std::function<void(float)> set, float start, float end, bool takesStart) {
    std::uint16_t flags = out != nullptr ? TweenState::Direct : TweenState::Setter;
    if (takesStart) {
        flags |= TweenState::TakesStart;
    }
    Tween& tween = Make(std::move(target), duration, nullptr, nullptr, flags);
    tween._get = std::move(get);
    tween._set = std::move(set);
    _from[tween._record] = start;
    _to[tween._record] = end;
    _outs[tween._record] = out;
    return tween;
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

template <class Match> std::vector<Tween*> Tweens::Matching(Match match) const {
    std::vector<Tween*> out;
    for (std::size_t i = 0; i < _flags.size(); ++i) {
        if ((_flags[i] & TweenState::Ended) == 0 && match(*_owners[i])) {
            out.push_back(_owners[i]);
        }
    }
    return out;
}

int Tweens::Kill(const TweenTarget& target, bool complete) {
    if (target.IsNone()) {
        return 0;
    }
    // Taken first, so tweens started by completion callbacks stay.
    auto tweens = Matching([&](const Tween& t) { return t.Target() == target; });
    for (Tween* tween : tweens) {
        tween->Kill(complete);
    }
    return static_cast<int>(tweens.size());
}

int Tweens::Complete(const TweenTarget& target, bool withCallbacks) {
    if (target.IsNone()) {
        return 0;
    }
    auto tweens = Matching([&](const Tween& t) { return t.Target() == target; });
    for (Tween* tween : tweens) {
        tween->Complete(withCallbacks);
    }
    return static_cast<int>(tweens.size());
}

int Tweens::KillById(std::string_view id, bool complete) {
    if (id.empty()) {
        return 0;
    }
    auto tweens = Matching([&](const Tween& t) { return t.Id() == id; });
    for (Tween* tween : tweens) {
        tween->Kill(complete);
    }
    return static_cast<int>(tweens.size());
}

void Tweens::KillAll(bool complete) {
    for (Tween* tween : Matching([](const Tween&) { return true; })) {
        tween->Kill(complete);
    }
}

bool Tweens::Running(std::size_t i) const {
    return (_flags[i] & TweenState::Ended) == 0 && _owners[i]->Target().IsAlive();
}

bool Tweens::IsActive(std::string_view id) const {
    if (id.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < _flags.size(); ++i) {
        if (_owners[i]->Id() == id && Running(i)) {
            return true;
        }
    }
    return false;
}

bool Tweens::IsTweening(const TweenTarget& target) const {
    if (target.IsNone()) {
        return false;
    }
    for (std::size_t i = 0; i < _flags.size(); ++i) {
        if (_keys[i] == target.Key() && Running(i)) {
            return true;
        }
    }
    return false;
}

int Tweens::ActiveCount() const {
    int count = 0;
    for (std::size_t i = 0; i < _flags.size(); ++i) {
        count += Running(i) ? 1 : 0;
    }
    return count;
}

namespace {

// Tweens a group moves at a time: their clocks and progress fit small buffers on the stack.
constexpr std::size_t BlockLength = 256;
// Clocks moved on before looking for a loop's end among them: where many loops end in one frame,
// each tween left to itself costs no more than this.
constexpr std::size_t ClockStep = 32;
// Tweens that may leave the groups between findings, each looked out for as a group moves; past
// that many, the groups are not used until they are found again.
constexpr std::size_t LeftMost = 64;
// Tweens in step that are worth a group of their own.
constexpr std::size_t InStepLeast = 16;

// The flags of a tween that belongs in a group, and the values they must have there: started and
// running, written straight to its float, eased by a named curve of default shape, no snapping,
// no update callback.
constexpr std::uint16_t GroupMask = TweenState::Started | TweenState::Ended | TweenState::Snapping |
                                    TweenState::Watched | TweenState::OwnCurve | TweenState::OwnShape |
                                    TweenState::Direct;
constexpr std::uint16_t GroupFlags = TweenState::Started | TweenState::Direct;

bool InGroup(std::uint16_t flags, float duration) {
    return (flags & GroupMask) == GroupFlags && duration > 0.0f;
}

// Moves count clocks on by dt into next; returns whether any of them reaches the end of its loop.
// No branch, so that it runs several clocks at a time.
bool MoveClocks(const float* elapsed, const float* durations, float dt, float* next, std::size_t count) {
    int ends = 0;
    for (std::size_t k = 0; k < count; ++k) {
        float e = elapsed[k] + dt;
        next[k] = e;
        ends |= e < durations[k] ? 0 : 1;
    }
    return ends != 0;
}

} // namespace

void Tweens::SetFlags(std::size_t index, std::uint16_t flags) {
    const std::uint16_t old = _flags[index];
    // The direction of a yo-yo loop is read tween by tween; anything else may change a group.
    if (((old ^ flags) & ~TweenState::Backwards) != 0) {
        if (InGroup(old, _durations[index])) {
            Leave(index);
        } else if (InGroup(flags, _durations[index])) {
            _groupsDue = true;
        }
    }
    _flags[index] = flags;
}

void Tweens::SetCurve(std::size_t index, Ease curve) {
    auto value = static_cast<std::uint8_t>(curve);
    if (value != _curves[index] && InGroup(_flags[index], _durations[index])) {
        Leave(index);
    }
    _curves[index] = value;
}

void Tweens::LoopsChanged(std::size_t index) {
    if (InGroup(_flags[index], _durations[index])) {
        Leave(index);
    }
}

void Tweens::Leave(std::size_t index) {
    _groupsDue = true;
    if (_left.size() < LeftMost) {
        _left.push_back(index);
    } else {
        _groupsStale = true;
    }
}

bool Tweens::InStep(std::size_t a, std::size_t b) const {
    const Tween& x = *_owners[a];
    const Tween& y = *_owners[b];
    return _elapsed[a] == _elapsed[b] && _durations[a] == _durations[b] &&
           ((_flags[a] ^ _flags[b]) & TweenState::Backwards) == 0 && x._loops == y._loops &&
           x._completedLoops == y._completedLoops && x._loopType == y._loopType;
}

void Tweens::FindGroups() {
    _groupsDue = false;
    _groupsStale = false;
    _left.clear();
    _groups.clear();
    _targetStarts.clear();
    for (std::size_t i = 0; i < _flags.size(); ++i) {
        if (!InGroup(_flags[i], _durations[i])) {
            continue;
        }
        auto curve = static_cast<Ease>(_curves[i]);
        bool realTime = (_flags[i] & TweenState::RealTime) != 0;
        if (!_groups.empty() && _groups.back().End == i && _groups.back().Curve == curve &&
            _groups.back().RealTime == realTime) {
            _groups.back().End = i + 1;
            if (_keys[i] != _keys[i - 1]) {
                _targetStarts.push_back(i);
            }
            continue;
        }
        _groups.push_back({i, i + 1, curve, realTime, false});
        _targetStarts.push_back(i);
    }
    // Long runs of tweens in step become groups of their own, moved by one clock.
    _foundGroups.swap(_groups);
    _groups.clear();
    for (const Group& g : _foundGroups) {
        std::size_t rest = g.First;
        std::size_t i = g.First;
        while (i < g.End) {
            std::size_t end = i + 1;
            while (end < g.End && InStep(i, end)) {
                ++end;
            }
            if (end - i < InStepLeast) {
                i = end;
                continue;
            }
            if (rest < i) {
                _groups.push_back({rest, i, g.Curve, g.RealTime, false});
            }
            _groups.push_back({i, end, g.Curve, g.RealTime, true});
            rest = end;
            i = end;
        }
        if (rest < g.End) {
            _groups.push_back({rest, g.End, g.Curve, g.RealTime, false});
        }
    }
}

std::size_t Tweens::Reach(std::size_t first, std::size_t n) const {
    if (n == 0 || !_owners[first]->Target().IsAlive()) {
        return 0;
    }
    auto start = std::upper_bound(_targetStarts.begin(), _targetStarts.end(), first);
    for (auto t = start; t != _targetStarts.end() && *t < first + n; ++t) {
        if (!_owners[*t]->Target().IsAlive()) {
            n = *t - first;
            break;
        }
    }
    // Tweens that left the group since it was found move by themselves.
    for (std::size_t left : _left) {
        if (left >= first && left < first + n) {
            n = left - first;
        }
    }
    return n;
}

std::size_t Tweens::MoveInStep(std::size_t first, std::size_t last, Ease curve, float dt) {
    // Every tween of the run has the clock of the first; a frame that ends their loop goes tween
    // by tween instead.
    float* elapsed = _elapsed.data() + first;
    const float duration = _durations[first];
    const float next = elapsed[0] + dt;
    if (!(next < duration)) {
        return MoveGroup(first, last, curve, dt);
    }
    const std::size_t n = Reach(first, last - first);
    if (n == 0) {
        return first;
    }
    std::fill(elapsed, elapsed + n, next);
    float linear = next / duration;
    float progress = (_flags[first] & TweenState::Backwards) != 0 ? 1.0f - linear : linear;
    EvaluateAll(curve, &progress, 1);
    // Kept apart from anything a write may reach, and mixed as tweenvalue::Mix does.
    const float t = progress;
    const float s = 1.0f - t;
    const float* from = _from.data() + first;
    const float* to = _to.data() + first;
    float* const* outs = _outs.data() + first;
    for (std::size_t k = 0; k < n; ++k) {
        *outs[k] = from[k] * s + to[k] * t;
    }
    return first + n;
}

std::size_t Tweens::MoveGroup(std::size_t first, std::size_t last, Ease curve, float dt) {
    // No callback runs in here, so nothing of the group can change while it is moved: the clocks
    // are moved on first, then the targets looked at, then the progress eased in one batch and
    // the values written in order.
    float next[BlockLength];
    float progress[BlockLength];
    // The tweens that go round into their next loop this frame.
    std::size_t rounds[BlockLength];
    std::size_t roundCount = 0;
    const std::size_t most = std::min(last - first, BlockLength);
    float* elapsed = _elapsed.data() + first;
    const float* durations = _durations.data() + first;
    std::size_t n = 0;
    while (n < most) {
        const std::size_t end = std::min(most, n + ClockStep);
        if (MoveClocks(elapsed + n, durations + n, dt, next + n, end - n)) {
            // A loop that ends with another to follow goes round here as it would by itself; a
            // last loop (completion), or a loop shorter than the frame, is left to the tween.
            for (; n < end; ++n) {
                if (next[n] < durations[n]) {
                    continue;
                }
                const Tween& tween = *_owners[first + n];
                float wrapped = next[n] - durations[n];
                bool more = tween._loops < 0 || tween._completedLoops + 1 < std::max(tween._loops, 1);
                if (!more || !(wrapped < durations[n])) {
                    break;
                }
                next[n] = wrapped;
                rounds[roundCount++] = n;
            }
            if (n < end) {
                break;
            }
            continue;
        }
        n = end;
    }
    n = Reach(first, n);
    if (n == 0) {
        return first;
    }
    for (std::size_t r = 0; r < roundCount && rounds[r] < n; ++r) {
        Tween& tween = *_owners[first + rounds[r]];
        ++tween._completedLoops;
        bool backwards = tween._loopType == LoopType::Yoyo && tween._completedLoops % 2 == 1;
        std::uint16_t old = _flags[first + rounds[r]];
        _flags[first + rounds[r]] = static_cast<std::uint16_t>(backwards ? old | TweenState::Backwards
                                                                         : old & ~TweenState::Backwards);
    }
    const std::uint16_t* flags = _flags.data() + first;
    for (std::size_t k = 0; k < n; ++k) {
        elapsed[k] = next[k];
        float linear = next[k] / durations[k];
        progress[k] = (flags[k] & TweenState::Backwards) != 0 ? 1.0f - linear : linear;
    }
    EvaluateAll(curve, progress, n);
    const float* from = _from.data() + first;
    const float* to = _to.data() + first;
    float* const* outs = _outs.data() + first;
    for (std::size_t k = 0; k < n; ++k) {
        *outs[k] = tweenvalue::Mix(from[k], to[k], progress[k]);
    }
    return first + n;
}

void Tweens::OnTweens() {
    if (_moving) {
        return;
    }
    _moving = true;
    const Time& time = _world.GetTime();
    const double gameDelta = time.FrameDeltaTime;
    const double realDelta = time.RealDeltaTime;
    // Only the tweens made before this pass; the lists may grow inside callbacks.
    const std::size_t count = _flags.size();
    std::size_t group = 0;
    std::size_t i = 0;
    while (i < count) {
        // Once more tweens have left the groups than are worth looking out for one by one, the
        // rest of the pass goes tween by tween.
        if (!_groupsStale) {
            while (group < _groups.size() && _groups[group].End <= i) {
                ++group;
            }
            if (group < _groups.size() && _groups[group].First <= i) {
                const Group& g = _groups[group];
                const auto dt = static_cast<float>(g.RealTime ? realDelta : gameDelta);
                std::size_t next =
                    g.InStep ? MoveInStep(i, g.End, g.Curve, dt) : MoveGroup(i, g.End, g.Curve, dt);
                if (next != i) {
                    i = next;
                    continue;
                }
            }
        }
        // Anything else moves on by itself, callbacks and all.
        Tween* tween = _owners[i];
        tween->Advance((_flags[i] & TweenState::RealTime) != 0 ? realDelta : gameDelta);
        ++i;
    }
    if (_sweepDue && _holds == 0) {
        Sweep();
    }
    // Found again after a pass in which tweens joined or left them, or after anything between
    // passes did: what started since moves by itself until then.
    if (_groupsDue) {
        FindGroups();
    }
    _moving = false;
}

void Tweens::Sweep() {
    _sweepDue = false;
    _groupsDue = true;
    TweenSlots& slots = *_slots;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _flags.size(); ++i) {
        Tween* tween = _owners[i];
        if ((_flags[i] & TweenState::Ended) != 0) {
            std::uint32_t slot = tween->_slot;
            _dying.push_back(std::move(slots.Items[slot]));
            ++slots.Generations[slot];
            slots.Free.push_back(slot);
            continue;
        }
        if (kept != i) {
            _elapsed[kept] = _elapsed[i];
            _durations[kept] = _durations[i];
            _from[kept] = _from[i];
            _to[kept] = _to[i];
            _outs[kept] = _outs[i];
            _flags[kept] = _flags[i];
            _curves[kept] = _curves[i];
            _owners[kept] = tween;
            _keys[kept] = _keys[i];
            tween->_record = kept;
        }
        ++kept;
    }
    _elapsed.resize(kept);
    _durations.resize(kept);
    _from.resize(kept);
    _to.resize(kept);
    _outs.resize(kept);
    _flags.resize(kept);
    _curves.resize(kept);
    _owners.resize(kept);
    _keys.resize(kept);
    // Destroyed last: what their callbacks hold may reach this service as it goes.
    _dying.clear();
}

} // namespace pw
