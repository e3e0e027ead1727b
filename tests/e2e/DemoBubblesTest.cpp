// The demo's bubbles belong to their panels: they slide away with them during a pan.
#include "e2e/DemoScene.h"

#include "game/dialogue/DialogueBehaviour.h"
#include "game/story/PanelFollower.h"
#include "platform/loc/Localization.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/UIRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace pw::e2e {
namespace {

TEST(DemoBubbles, EveryBubbleFollowsAPanel) {
    for (const char* chapter : {"Chapter1", "Chapter2", "Chapter2b"}) {
        SCOPED_TRACE(chapter);
        DemoScene demo(chapter);
        auto bubbles = demo.W().FindAll<game::DialogueBehaviour>(true);
        ASSERT_FALSE(bubbles.empty());
        for (game::DialogueBehaviour* bubble : bubbles) {
            auto* follower = bubble->GetObject().GetInParents<game::PanelFollower>(true);
            EXPECT_TRUE(follower != nullptr && follower->Panel) << bubble->GetObject().Path();
        }
    }
}

// Where a bubble lies in its parent's rectangle (the panel's bubble group, or the screen).
RectArea InParent(const UIRect& rect) {
    RectArea parent = rect.ParentRect();
    Vec2 reference{parent.X + rect.AnchorMin().x * parent.Width,
                   parent.Y + rect.AnchorMin().y * parent.Height};
    Vec2 size = rect.SizeDelta();
    Vec2 low = reference + rect.AnchoredPosition() - rect.Pivot() * size;
    return {low.x, low.y, size.x, size.y};
}

// At the largest text size every bubble, in both languages, grows to show its text at that size
// within its field, unless its growth is stopped by the text size itself or by its parent's room;
// then the text shrinks, never below its laid-out size. A grown bubble stays inside its parent.
TEST(DemoBubbles, AtTheLargestTextSizeEveryBubbleHoldsItsTextAndStaysInItsPanel) {
    constexpr float largest = 1.5f;
    std::map<std::string, std::string> english; // chapter and bubble path: the English text
    for (const char* language : {"English", "French"}) {
        for (const char* chapter : {"Chapter1", "Chapter2", "Chapter2b", "Chapter3", "Chapter4", "Chapter5",
                                    "Chapter6", "Chapter7", "Chapter7b", "Chapter8", "Chapter9"}) {
            SCOPED_TRACE(std::string(language) + " " + chapter);
            DemoScene demo(chapter, language);
            // A chapter loaded on its own has no settings manager to put the stored language in
            // force, as the menu does before a chapter starts.
            ASSERT_TRUE(demo.W().Get<Localization>().SetCurrentLanguage(language));
            demo.W().Get<Fonts>().SetTextScale(largest);
            auto bubbles = demo.W().FindAll<game::DialogueBehaviour>(true);
            for (game::DialogueBehaviour* bubble : bubbles) {
                bubble->GetObject().SetActive(true);
            }
            demo.T.Step(3);
            ASSERT_FLOAT_EQ(demo.W().Get<Fonts>().TextScale(), largest);
            int grown = 0;
            int translated = 0;
            for (game::DialogueBehaviour* bubble : bubbles) {
                Object& o = bubble->GetObject();
                if (!o.ActiveInHierarchy()) {
                    continue; // under a panel or game switched off
                }
                SCOPED_TRACE(o.Path());
                auto* rect = o.Get<UIRect>();
                ASSERT_NE(rect, nullptr);
                RectArea panel = rect->ParentRect();
                RectArea box = InParent(*rect);
                EXPECT_GE(box.X, panel.X - 0.5f);
                EXPECT_GE(box.Y, panel.Y - 0.5f);
                EXPECT_LE(box.X + box.Width, panel.X + panel.Width + 0.5f);
                EXPECT_LE(box.Y + box.Height, panel.Y + panel.Height + 0.5f);
                const float growth = bubble->Growth();
                grown += growth > 1.0f ? 1 : 0;
                TextBase* text = o.GetInChildren<TextBase>(true);
                if (text == nullptr || text->GetText().empty()) {
                    continue;
                }
                const std::string key = std::string(chapter) + " " + o.Path();
                if (std::string(language) == "English") {
                    english[key] = text->GetText();
                } else if (english.count(key) != 0 && english[key] != text->GetText()) {
                    ++translated;
                }
                auto* field = text->GetObject().Get<UIRect>();
                Vec2 used = text->Layout().Size;
                EXPECT_LE(used.x, field->Width() + 0.5f) << text->GetText();
                EXPECT_LE(used.y, field->Height() + 0.5f) << text->GetText();
                // How far the bubble may grow: the text size, and its parent's room.
                Vec2 laidOut{box.Width / growth, box.Height / growth};
                float limit = std::min(
                    {largest, (panel.Width - 2.0f * game::DialogueBehaviour::PanelMargin) / laidOut.x,
                     (panel.Height - 2.0f * game::DialogueBehaviour::PanelMargin -
                      game::DialogueBehaviour::RiseHeight) /
                         laidOut.y});
                if (growth < limit - 0.001f) {
                    EXPECT_NEAR(text->ShownFontSize(), text->FontSize * largest, 0.01f)
                        << text->GetText() << " in a bubble grown " << growth;
                } else {
                    EXPECT_GE(text->ShownFontSize(), text->FontSize - 0.01f) << text->GetText();
                }
            }
            // Long lines make room: some bubbles of each chapter with speech grow.
            if (!bubbles.empty()) {
                EXPECT_GT(grown, 0);
            }
            // The French run reads French.
            if (std::string(language) == "French" && !bubbles.empty()) {
                EXPECT_GT(translated, 0);
            }
        }
    }
}

} // namespace
} // namespace pw::e2e
