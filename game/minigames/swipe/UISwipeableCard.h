#pragma once

#include "game/minigames/swipe/ISwipeable.h"
#include "game/minigames/swipe/SwipeableViewData.h"
#include "game/minigames/swipe/SwipeableViewNullContext.h"
#include "platform/core/Component.h"
#include "platform/core/GenericType.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace pw::game {

// One card of a swipe-card stack, showing one entry of the stack's data (TData) and holding the
// stack's context (TContext). Positions are local positions in the stack's space (UI units);
// the rest position is the zero vector.
//
// While dragged the card tilts, up to MaxInclinationAngle at one third of its width from the
// centre (clockwise when dragged right), and reports each physics step how far it is swiped.
// Released beyond one third of its width it flies off, 1.2 widths far along the line from the
// centre through its position; otherwise it springs back. Both moves take SwipeDuration along
// CardAnimationCurve.
//
// Callbacks are called immediately, in the order they were added.
template <class TData, class TContext = SwipeableViewNullContext>
class UISwipeableCard : public Component, public ISwipeable {
    PW_TYPE(UISwipeableCard)
public:
    using Card = UISwipeableCard;
    // The single-precision machine epsilon: closer to the centre the card counts as at rest.
    static constexpr float _epsion = 1.192093e-7f;

    AssetRef<SwipeableViewData> _viewData;
    // Raised when the card has flown off to the right / left, with the card.
    std::vector<std::function<void(Card&)>> ActionSwipedRight;
    std::vector<std::function<void(Card&)>> ActionSwipedLeft;
    // Raised each physics step while dragged right / left, with the card and the rate (1 at one
    // third of the width).
    std::vector<std::function<void(Card&, float)>> ActionSwipingRight;
    std::vector<std::function<void(Card&, float)>> ActionSwipingLeft;

    static void Describe(TypeBuilder<UISwipeableCard>& t) {
        t.Field("_viewData", &UISwipeableCard::_viewData);
    }

    // Index of the data entry that the card shows.
    int DataIndex() const { return _dataIndex; }
    void SetDataIndex(int index) { _dataIndex = index; }
    int ScreenSize() const { return _screenSize; }

    // Hooks for a concrete card; the base ones do what their names say.
    virtual void UpdateContent(const TData& /*data*/) {}
    virtual void SetContext(const TContext& context) { _context = context; }
    virtual void SetVisible(bool visible) { GetObject().SetActive(visible); }
    virtual void UpdatePosition(const Vec3& position) { GetObject().SetLocalPosition(position); }
    virtual void UpdateRotation(const Vec3& rotation) { GetObject().SetLocalEulerAngles(rotation); }
    virtual void UpdateScale(float scale) { GetObject().SetLocalScale(Vec3(scale)); }
    virtual void SwipingRight(float /*rate*/) {}
    virtual void SwipingLeft(float /*rate*/) {}
    // Called as soon as a fly-off starts (true: to the right), before the card has left.
    virtual void OnSwipeEnded(bool /*state*/) {}

    // A card caught while it springs back is taken from where it is.
    void Swipe(const Vec2& position) override {
        StopSpringBack();
        UpdatePosition(GetObject().LocalPosition() + Vec3(position.x, position.y, 0.0f));
    }

    void EndSwipe() override {
        const Vec3 p = GetObject().LocalPosition();
        if (SwipedRight(p.x)) {
            AutoSwipeRight(p);
        } else if (SwipedLeft(p.x)) {
            AutoSwipeLeft(p);
        } else {
            StopSpringBack();
            _springBack = StartRoutine(Move(p, Vec3(0.0f), nullptr));
        }
    }

    void AutoSwipeRight(const Vec3& from) override { FlyOff(from, Vec3(1.0f, 0.0f, 0.0f), true); }
    void AutoSwipeLeft(const Vec3& from) override { FlyOff(from, Vec3(-1.0f, 0.0f, 0.0f), false); }

    // One third of the width, with the sign of x.
    float RequiredDistance(float x) const {
        const float third = Width() / 3.0f;
        return x > 0.0f ? third : -third;
    }
    // x over the required distance: 1 at one third of the width, never negative.
    float CurrentRate(float x) const {
        const float required = RequiredDistance(x);
        return required == 0.0f ? 0.0f : x / required;
    }
    bool SwipedRight(float x) const { return x > 0.0f && x > RequiredDistance(x); }
    bool SwipedLeft(float x) const { return x < 0.0f && x < RequiredDistance(x); }

    void OnEnable() override {
        _cachedRect = Ref<UIRect>(GetObject().template Get<UIRect>());
        if (!_cachedRect && !_reportedNoRect) {
            _reportedNoRect = true;
            Log::Error(StaticType().Name + " on '" + GetObject().Path() +
                       "': no UIRect on the card; it cannot measure its swipe");
        }
        _screenSize = _cachedRect ? static_cast<int>(1.2f * _cachedRect->SizeDelta().x) : 0;
    }

    void OnPhysicsStep() override {
        const float x = GetObject().LocalPosition().x;
        if (std::fabs(x) < _epsion) {
            SwipingRight(0.0f);
            SwipingLeft(0.0f);
            return;
        }
        const float rate = CurrentRate(x);
        const float angle = static_cast<float>(ViewData().MaxInclinationAngle());
        const float tilt = x >= 0.0f ? -angle : angle;
        UpdateRotation(Vec3(0.0f, 0.0f, tilt * std::clamp(rate, 0.0f, 1.0f)));
        // Both tests compare with +1: a card a hair right of the centre reports as going left,
        // with a rate of nearly nothing.
        if (x > 1.0f) {
            SwipingRight(rate);
            for (auto& callback : std::vector(ActionSwipingRight)) {
                callback(*this, rate);
            }
        } else if (x < 1.0f) {
            SwipingLeft(rate);
            for (auto& callback : std::vector(ActionSwipingLeft)) {
                callback(*this, rate);
            }
        }
    }

protected:
    const TContext& Context() const { return _context; }

    // The card's tuning: its data asset, or the values at creation without one.
    const SwipeableViewData& ViewData() const {
        return _viewData ? *_viewData : SwipeableViewData::Defaults();
    }

private:
    void StopSpringBack() {
        if (_springBack != 0) {
            StopRoutine(_springBack);
            _springBack = 0;
        }
    }

    float Width() const { return _cachedRect ? _cachedRect->GetRect().Width : 0.0f; }

    void FlyOff(const Vec3& from, const Vec3& fallback, bool right) {
        const float length = glm::length(from);
        const Vec3 direction = length > 0.0f ? from / length : fallback;
        const Vec3 target = direction * static_cast<float>(_screenSize);
        Ref<Card> self(this);
        StartRoutine(Move(from, target, [self, right] {
            Card* card = self.Get();
            if (card == nullptr) {
                return;
            }
            for (auto& callback : std::vector(right ? card->ActionSwipedRight : card->ActionSwipedLeft)) {
                callback(*card);
            }
        }));
        OnSwipeEnded(right);
    }

    // Moves from `from` to `to` over SwipeDuration of game time along the curve, then runs done.
    Routine Move(Vec3 from, Vec3 to, std::function<void()> done) {
        const World& world = GetWorld();
        const float duration = ViewData().SwipeDuration();
        const double end = world.GetTime().GameTime + duration;
        while (true) {
            const double remaining = end - world.GetTime().GameTime;
            if (remaining <= 0.0 || duration <= 0.0f) {
                UpdatePosition(to);
                if (done) {
                    done();
                }
                co_return;
            }
            const float t = std::clamp(static_cast<float>(remaining / duration), 0.0f, 1.0f);
            const float a = std::clamp(ViewData().CardAnimationCurve().Evaluate(1.0f - t), 0.0f, 1.0f);
            UpdatePosition(from + (to - from) * a);
            co_await NextFrame();
        }
    }

    Ref<UIRect> _cachedRect;
    int _screenSize = 0;
    int _dataIndex = 0;
    TContext _context{};
    bool _reportedNoRect = false;
    RoutineId _springBack = 0;
};

template <class TData, class TContext> const TypeInfo& UISwipeableCard<TData, TContext>::StaticType() {
    return GenericType<UISwipeableCard, TData, TContext>("UISwipeableCard", TypeKind::Component,
                                                         Component::StaticType());
}

} // namespace pw::game
