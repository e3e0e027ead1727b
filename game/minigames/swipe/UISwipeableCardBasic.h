#pragma once

#include "game/minigames/swipe/BasicCardData.h"
#include "game/minigames/swipe/UISwipeableCard.h"

namespace pw {
class CanvasGroup;
class Image;
class RichText;
} // namespace pw

namespace pw::game {

// A profile card: its picture, its text, and a like and a nope stamp that show as the card is
// dragged right or left. When its text field carries a LocalizedText, the card's text is the
// term of the translation shown.
class UISwipeableCardBasic : public UISwipeableCard<BasicCardData> {
    PW_TYPE(UISwipeableCardBasic)
public:
    // The profile picture.
    Ref<Image> bg;
    Ref<RichText> profileText;
    // Fade groups of the like and the nope stamps.
    Ref<CanvasGroup> imgLike;
    Ref<CanvasGroup> imgNope;

    static void Describe(TypeBuilder<UISwipeableCardBasic>& t);

    void UpdateContent(const BasicCardData& data) override;
    void SwipingRight(float rate) override;
    void SwipingLeft(float rate) override;
    void OnSwipeEnded(bool state) override;
    // Once the match is liked no card shows again: the stack stays empty until the match screen.
    void SetVisible(bool visible) override;

    int Id() const { return id; }

private:
    void SetStamps(float like, float nope);
    // Logs once that a designer-set part is missing.
    void ReportMissing(const char* field);

    int id = 0;
    Ref<SplinterGame> controller;
    bool _reportedMissing = false;
};

} // namespace pw::game
