#pragma once

#include "game/minigames/swipe/SwipeDirection.h"
#include "game/minigames/swipe/UISwipeableCard.h"
#include "game/minigames/swipe/UISwiper.h"
#include "platform/core/Asset.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pw::game {

// A stack of swipeable cards over a list of data entries, of which only two card objects ever
// exist: the top card, which the swiper drags, and the one under it, which grows from
// BottomCardScale to full size while the top card is dragged and is then on top. A card that
// has flown off goes back under the other one with the next data entry, or stays hidden once
// the data has run out.
//
// The stack's own object is the cards' root and holds nothing but the cards: the stacking is
// read from its children (the top card is child 1 of two). Its UISwiper sits on the same object.
//
// A concrete stack derives from an instantiation and gives Initialize and RefreshStack names of
// its own; cards are made from _cardTemplate, which carries a UISwipeableCard<TData, TContext>.
template <class TData, class TContext = SwipeableViewNullContext> class UISwipeableView : public Component {
    PW_TYPE(UISwipeableView)
public:
    using Card = UISwipeableCard<TData, TContext>;
    // The stack never holds more than this many card objects.
    static constexpr int _maxCreateCardCount = 2;

    // Template of one card object, carrying the card component.
    AssetRef<Template> _cardTemplate;
    // Parent of new cards: the stack's own object.
    Ref<Object> _cardRoot;
    Ref<UISwiper> _swiper;
    AssetRef<SwipeableViewData> _viewData;

    static void Describe(TypeBuilder<UISwipeableView>& t) {
        t.Field("_cardTemplate", &UISwipeableView::_cardTemplate)
            .Field("_cardRoot", &UISwipeableView::_cardRoot)
            .Field("_swiper", &UISwipeableView::_swiper)
            .Field("_viewData", &UISwipeableView::_viewData);
        t.Method("AutoSwipe", &UISwipeableView::AutoSwipe);
    }

    // A card is flying off on request of AutoSwipe and has not been recycled yet.
    bool IsAutoSwiping() const { return _isAutoSwiping; }

    // Flies the top card off, when there is a top card to show.
    void AutoSwipe(SwipeDirection direction) {
        if (!_existsCard || !TopCardVisible()) {
            return;
        }
        _isAutoSwiping = true;
        _swiper->AutoSwipe(direction);
    }

    // The card objects made so far (at most two), in the order they were made.
    const std::vector<Ref<Card>>& Cards() const { return _cards; }
    int CurrentIndex() const { return _currentIndex; }
    const std::vector<TData>& Data() const { return _data; }

protected:
    bool ExistsCard() const { return _existsCard; }
    // Handed to every new card; never assigned, so cards receive the empty value.
    const TContext& Context() const { return _context; }

    // Builds the stack over the data: two cards for three entries or more, else one per entry.
    void Initialize(const std::vector<TData>& data) {
        _data = data;
        const int count = _data.size() >= 3 ? _maxCreateCardCount : static_cast<int>(_data.size());
        for (int i = 0; i < count; ++i) {
            Card* card = CreateCard();
            if (card == nullptr) {
                return;
            }
            card->SetDataIndex(i);
            Recycle(*card);
            _cards.push_back(Ref<Card>(card));
        }
    }

    // Swaps the data; the cards on screen stay, so the next recycled card shows entry 0.
    void RefreshStack(const std::vector<TData>& data) {
        _data = data;
        _currentIndex = 0;
    }

private:
    std::string Label() const { return StaticType().Name + " on '" + GetObject().Path() + "'"; }

    const SwipeableViewData& ViewData() const {
        return _viewData ? *_viewData : SwipeableViewData::Defaults();
    }

    Object& CardRoot() {
        if (Object* root = _cardRoot.Get()) {
            return *root;
        }
        if (!_reportedNoRoot) {
            _reportedNoRoot = true;
            Log::Error(Label() + ": _cardRoot is not set; the cards go under the stack's own object");
        }
        return GetObject();
    }

    bool TopCardVisible() const {
        Object* top = _swiper ? _swiper->Target() : nullptr;
        return top != nullptr && top->ActiveInHierarchy();
    }

    Card* CreateCard() {
        if (!_cardTemplate) {
            Log::Error(Label() + ": _cardTemplate is not set; the stack stays empty");
            return nullptr;
        }
        Object* clone = GetWorld().Clone(*_cardTemplate, &CardRoot());
        Card* card = clone != nullptr ? clone->Get<Card>() : nullptr;
        if (card == nullptr) {
            Log::Error(Label() + ": _cardTemplate '" + _cardTemplate->Path() + "' has no " +
                       Card::StaticType().Name + "; the stack stays empty");
            if (clone != nullptr) {
                GetWorld().Destroy(clone);
            }
            return nullptr;
        }
        card->SetContext(Context());
        card->SetVisible(false);
        Ref<UISwipeableView> self(this);
        auto recycle = [self](Card& c) {
            if (UISwipeableView* view = self.Get()) {
                view->Recycle(c);
            }
        };
        auto grow = [self](Card& c, float rate) {
            if (UISwipeableView* view = self.Get()) {
                view->GrowNextCard(c, rate);
            }
        };
        card->ActionSwipedRight.push_back(recycle);
        card->ActionSwipedLeft.push_back(recycle);
        card->ActionSwipingRight.push_back(grow);
        card->ActionSwipingLeft.push_back(grow);
        return card;
    }

    // Puts a new or flown card under the other one and gives it the next data entry.
    void Recycle(Card& card) {
        Object& object = card.GetObject();
        object.MoveToFirstChild();
        card.UpdatePosition(Vec3(0.0f));
        card.UpdateRotation(Vec3(0.0f));
        Object& self = GetObject();
        if (self.ChildCount() == 1) {
            card.UpdateScale(1.0f);
            SetSwiperTarget(&object);
        } else {
            card.UpdateScale(ViewData().BottomCardScale());
            SetSwiperTarget(self.ChildCount() > 1 ? self.Child(1) : nullptr);
        }
        const int index = _currentIndex;
        ++_currentIndex;
        Show(card, index);
    }

    void SetSwiperTarget(Object* target) {
        UISwiper* swiper = _swiper.Get();
        if (swiper == nullptr) {
            if (!_reportedNoSwiper) {
                _reportedNoSwiper = true;
                Log::Error(Label() + ": _swiper is not set; the cards cannot be dragged");
            }
            return;
        }
        Card* card = target != nullptr ? target->Get<Card>() : nullptr;
        swiper->SetTarget(target, card);
    }

    void Show(Card& card, int index) {
        _isAutoSwiping = false;
        // Turns false exactly when the index two past the last entry is handed out: the last
        // entry has then been swiped away.
        _existsCard = index != static_cast<int>(_data.size()) + 1;
        if (index < 0 || index >= static_cast<int>(_data.size())) {
            card.SetVisible(false);
            return;
        }
        card.SetVisible(true);
        card.SetDataIndex(index);
        card.UpdateContent(_data[static_cast<std::size_t>(index)]);
    }

    void GrowNextCard(Card& swiped, float rate) {
        for (const Ref<Card>& ref : _cards) {
            Card* next = ref.Get();
            if (next == nullptr || next->DataIndex() == swiped.DataIndex()) {
                continue;
            }
            const float eased = std::clamp(ViewData().CardAnimationCurve().Evaluate(rate), 0.0f, 1.0f);
            const float bottom = ViewData().BottomCardScale();
            next->UpdateScale(bottom + (1.0f - bottom) * eased);
            return;
        }
    }

    bool _isAutoSwiping = false;
    bool _existsCard = false;
    TContext _context{};
    std::vector<TData> _data;
    std::vector<Ref<Card>> _cards;
    int _currentIndex = 0;
    bool _reportedNoRoot = false;
    bool _reportedNoSwiper = false;
};

template <class TData, class TContext> const TypeInfo& UISwipeableView<TData, TContext>::StaticType() {
    return GenericType<UISwipeableView, TData, TContext>("UISwipeableView", TypeKind::Component,
                                                         Component::StaticType());
}

} // namespace pw::game
