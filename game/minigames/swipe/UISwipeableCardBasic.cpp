/*
 * Fills a profile card from its data entry and passes the player's verdict on to the game. The
 * stack calls UpdateContent whenever the card is dealt or recycled, which also stores the
 * controller that later calls rely on. While dragged, the base class's physics step drives the two
 * stamps; at the start of a fly-off it calls OnSwipeEnded, which reports the card's id.
 */
#include "game/minigames/swipe/UISwipeableCardBasic.h"

#include "game/minigames/swipe/SplinterGame.h"
#include "platform/loc/LocalizedText.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

namespace pw::game {

PW_COMPONENT(UISwipeableCardBasic, UISwipeableCard<BasicCardData>)

void UISwipeableCardBasic::Describe(TypeBuilder<UISwipeableCardBasic>& t) {
    t.Field("bg", &UISwipeableCardBasic::bg)
        .Field("profileText", &UISwipeableCardBasic::profileText)
        .Field("imgLike", &UISwipeableCardBasic::imgLike)
        .Field("imgNope", &UISwipeableCardBasic::imgNope);
}

void UISwipeableCardBasic::ReportMissing(const char* field) {
    // One flag serves all four parts, so only the first missing one is logged; SetStamps would
    // otherwise repeat the error each physics step.
    if (_reportedMissing) {
        return;
    }
    _reportedMissing = true;
    Log::Error("UISwipeableCardBasic on '" + GetObject().Path() + "': " + field + " is not set");
}

void UISwipeableCardBasic::UpdateContent(const BasicCardData& data) {
    controller = data.controller;
    if (SplinterGame* game = controller.Get()) {
        game->StartRoutine(game->ActivateSwipe());
    }
    id = data.id;
    if (Image* picture = bg.Get()) {
        picture->Sprite = data.image;
    } else {
        ReportMissing("bg");
    }
    // A recycled card may still carry the stamp of its last swipe.
    SetStamps(0.0f, 0.0f);
    if (RichText* field = profileText.Get()) {
        if (auto* localized = field->GetObject().Get<LocalizedText>()) {
            localized->SetTerm(data.text);
        } else {
            field->SetText(data.text);
        }
    } else {
        ReportMissing("profileText");
    }
}

void UISwipeableCardBasic::SetStamps(float like, float nope) {
    if (CanvasGroup* group = imgLike.Get()) {
        group->SetAlpha(like);
    } else {
        ReportMissing("imgLike");
    }
    if (CanvasGroup* group = imgNope.Get()) {
        group->SetAlpha(nope);
    } else {
        ReportMissing("imgNope");
    }
}

void UISwipeableCardBasic::SwipingRight(float rate) {
    // The rate is not capped here: on a card 300 wide, x = 50 gives 0.5 and x = 150 gives 1.5.
    SetStamps(rate, 0.0f);
}

void UISwipeableCardBasic::SwipingLeft(float rate) {
    SetStamps(0.0f, rate);
}

void UISwipeableCardBasic::OnSwipeEnded(bool state) {
    SplinterGame* game = controller.Get();
    if (game == nullptr) {
        return;
    }
    // Must come before the FoundMatch test, so that the test sees the state after this swipe.
    game->SwipeCard(id, state);
    // The liked match flies off alone: the card under it would show until the match screen.
    if (game->FoundMatch() && GetObject().Parent() != nullptr) {
        for (const auto& sibling : GetObject().Parent()->Children()) {
            if (auto* card = sibling->Get<UISwipeableCardBasic>(); card != nullptr && card != this) {
                card->SetVisible(false);
            }
        }
    }
}

void UISwipeableCardBasic::SetVisible(bool visible) {
    SplinterGame* game = controller.Get();
    // The stack asks to show a card before UpdateContent, so a new card has no controller yet and
    // follows the request as it is.
    UISwipeableCard::SetVisible(visible && (game == nullptr || !game->FoundMatch()));
}

} // namespace pw::game
