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
    tween._record = _records.size();
    tween._gentle = _reducedMotion;
    TweenRecord& record = _records.emplace_back();
    record.Duration = duration;
    record.Flags = flags;
    if (!_keys.empty() && _keys.back() == key) {
        record.Flags |= TweenRecord::SameTarget;
    }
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
    std::uint16_t flags = out != nullptr ? TweenRecord::Direct : TweenRecord::Setter;
    if (takesStart) {
        flags |= TweenRecord::TakesStart;
    }
    Tween& tween = Make(std::move(target), duration, nullptr, nullptr, flags);
    tween._get = std::move(get);
    tween._set = std::move(set);
    TweenRecord& record = tween.Record();
    record.From = start;
    record.To = end;
    record.Out = out;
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
                   int count =
                       std::clamp(static_cast<int>(std::floor(eased * static_cast<float>(total))), 0, total);
                   if (eased >= 1.0f) {
                       count = total;
                   }
                   if (count == *shown) {
                       return;
                   }
                   *shown = count;
                   set(TextTyping::Prefix(text, count));
               });
}

Tween& Tweens::Ended() {
    Tween& tween = Add(nullptr, 0.0f, nullptr, nullptr);
    tween.Kill();
    return tween;
}

template <class Match> std::vector<Tween*> Tweens::Matching(Match match) const {
    std::vector<Tween*> out;
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if ((_records[i].Flags & TweenRecord::Ended) == 0 && match(*_owners[i])) {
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
    return (_records[i].Flags & TweenRecord::Ended) == 0 && _owners[i]->Target().IsAlive();
}

bool Tweens::IsActive(std::string_view id) const {
    if (id.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < _records.size(); ++i) {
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
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (_keys[i] == target.Key() && Running(i)) {
            return true;
        }
    }
    return false;
}

int Tweens::ActiveCount() const {
    int count = 0;
    for (std::size_t i = 0; i < _records.size(); ++i) {
        count += Running(i) ? 1 : 0;
    }
    return count;
}

namespace {

// Records a run takes at most: their progress fits a small buffer on the stack.
constexpr std::size_t RunLength = 256;

// Flags that keep a record out of a run, and the values they must have in it: started and
// running, written straight to its float, eased by a named curve of default shape, no snapping,
// no update callback.
constexpr std::uint16_t RunMask = TweenRecord::Started | TweenRecord::Ended | TweenRecord::Snapping |
                                  TweenRecord::Watched | TweenRecord::OwnCurve | TweenRecord::OwnShape |
                                  TweenRecord::Direct;
constexpr std::uint16_t RunFlags = TweenRecord::Started | TweenRecord::Direct;

} // namespace

std::size_t Tweens::MoveRun(std::size_t first, std::size_t count, double gameDelta, double realDelta) {
    // No callback runs inside a run, so nothing in it can change while it is moved: its time is
    // moved on and its progress taken first, then eased in one batch, then written in order.
    float progress[RunLength];
    TweenRecord* records = _records.data();
    const std::uint8_t curve = records[first].Curve;
    const std::size_t last = std::min(count, first + RunLength);
    bool aliveKnown = _aliveKnown;
    std::size_t i = first;
    for (; i < last; ++i) {
        TweenRecord& r = records[i];
        if ((r.Flags & RunMask) != RunFlags || r.Curve != curve || !(r.Duration > 0.0f)) {
            break;
        }
        double elapsed = r.Elapsed + ((r.Flags & TweenRecord::RealTime) != 0 ? realDelta : gameDelta);
        // A loop's end is left to the tween itself (loop counts, completion).
        if (!(elapsed < r.Duration)) {
            break;
        }
        // Records of one target usually follow each other: it is looked at once for them all.
        if (!aliveKnown || (r.Flags & TweenRecord::SameTarget) == 0) {
            if (!_owners[i]->Target().IsAlive()) {
                break;
            }
            aliveKnown = true;
        }
        r.Elapsed = elapsed;
        float linear = static_cast<float>(elapsed / r.Duration);
        progress[i - first] = (r.Flags & TweenRecord::Backwards) != 0 ? 1.0f - linear : linear;
    }
    std::size_t n = i - first;
    _aliveKnown = aliveKnown;
    if (n == 0) {
        return first;
    }
    EvaluateAll(static_cast<Ease>(curve), progress, n);
    for (std::size_t k = 0; k < n; ++k) {
        const TweenRecord& r = records[first + k];
        *r.Out = tweenvalue::Mix(r.From, r.To, progress[k]);
    }
    return i;
}

void Tweens::OnTweens() {
    if (_moving) {
        return;
    }
    _moving = true;
    const Time& time = _world.GetTime();
    const double gameDelta = time.FrameDeltaTime;
    const double realDelta = time.RealDeltaTime;
    _aliveKnown = false;
    // Only the tweens made before this pass; the list may grow inside callbacks.
    const std::size_t count = _records.size();
    std::size_t i = 0;
    while (i < count) {
        std::size_t next = MoveRun(i, count, gameDelta, realDelta);
        if (next != i) {
            i = next;
            continue;
        }
        // Anything else moves on by itself, callbacks and all.
        Tween* tween = _owners[i];
        tween->Advance((_records[i].Flags & TweenRecord::RealTime) != 0 ? realDelta : gameDelta);
        _aliveKnown = false;
        ++i;
    }
    if (_sweepDue && _holds == 0) {
        Sweep();
    }
    _moving = false;
}

void Tweens::Sweep() {
    _sweepDue = false;
    TweenSlots& slots = *_slots;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _records.size(); ++i) {
        Tween* tween = _owners[i];
        if ((_records[i].Flags & TweenRecord::Ended) != 0) {
            std::uint32_t slot = tween->_slot;
            _dying.push_back(std::move(slots.Items[slot]));
            ++slots.Generations[slot];
            slots.Free.push_back(slot);
            continue;
        }
        if (kept != i) {
            _records[kept] = _records[i];
            _owners[kept] = tween;
            _keys[kept] = _keys[i];
            tween->_record = kept;
        }
        ++kept;
    }
    _records.resize(kept);
    _owners.resize(kept);
    _keys.resize(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        bool same = i > 0 && _keys[i] == _keys[i - 1];
        TweenRecord& record = _records[i];
        record.Flags = static_cast<std::uint16_t>(same ? record.Flags | TweenRecord::SameTarget
                                                       : record.Flags & ~TweenRecord::SameTarget);
    }
    // Destroyed last: what their callbacks hold may reach this service as it goes.
    _dying.clear();
}

} // namespace pw
