// The main menu's chapter list with every chapter of the full game unlocked.
#include "e2e/DemoScene.h"

#include "game/flow/ChapterMenu.h"
#include "game/flow/ChapterMenuGenerator.h"
#include "game/flow/ChapterUIElement.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIRect.h"

#include <gtest/gtest.h>

namespace pw::e2e {
namespace {

// Nine chapters, the second and the seventh with a sub-chapter: eleven entries. The titles are
// the demo's longest ones.
std::shared_ptr<game::ChapterMenu> ElevenEntries() {
    // Nine chapters plus "Chapter2b" and "Chapter7b" make the eleven entries. Even chapters take
    // one title and odd ones the other, while both sub-chapters share a third.
    auto menu = std::make_shared<game::ChapterMenu>();
    for (int i = 1; i <= 9; ++i) {
        game::ChapterMenu::Chapter chapter;
        chapter.Name = i % 2 == 0 ? "Chapter2_Title" : "Chapter1_Title";
        chapter.Scene.m_SceneName = "Chapter" + std::to_string(i);
        if (i == 2 || i == 7) {
            game::ChapterMenu::SubChapter sub;
            sub.Name = "Chapter2b_Title";
            // The scene name is built from the parent's, so i = 7 gives "Chapter7b".
            sub.Scene.m_SceneName = chapter.Scene.m_SceneName + "b";
            chapter.SubChapters.push_back(sub);
        }
        menu->Chapters.push_back(chapter);
    }
    return menu;
}

// Swaps the generator's list for the eleven-entry one, then compares screen rectangles. Each
// language gets its own DemoScene, so the list put in for one does not carry over to the next.
TEST(ChapterList, ElevenEntriesFitOnScreenClearOfContinueAndSettings) {
    for (const char* language : {"English", "French"}) {
        SCOPED_TRACE(language);
        DemoScene demo("MainMenu", language);
        Object* continueButton = demo.Find("MenuCanvas/MainView/ContinueButton");
        Object* settingsButton = demo.Find("MenuCanvas/MainView/SettingsButton");
        ASSERT_NE(continueButton, nullptr);
        ASSERT_NE(settingsButton, nullptr);
        // Taken before the new list is generated, so that the later comparison shows whether a
        // longer list pushes either button away.
        Vec4 continueBefore = demo.ScreenRect(*continueButton);
        Vec4 settingsBefore = demo.ScreenRect(*settingsButton);

        auto* generator =
            demo.Find("MenuCanvas/MainView/ChapterMenuGenerator")->Get<game::ChapterMenuGenerator>();
        ASSERT_NE(generator, nullptr);
        auto menu = ElevenEntries();
        ASSERT_EQ(menu->EntryCount(), 11);
        generator->ChapterMenu = AssetRef<game::ChapterMenu>(menu);
        generator->Generate(10);
        demo.T.Step(2);

        std::vector<Vec4> entries;
        for (const auto& child : generator->ContentContainer->Children()) {
            // Children that are inactive, destroyed or without a ChapterUIElement are not entries
            // and would spoil both the count and the overlap checks.
            if (child->ActiveSelf() && !child->IsDestroyed() &&
                child->GetInChildren<game::ChapterUIElement>(true) != nullptr) {
                entries.push_back(demo.ScreenRect(*child));
            }
        }
        // The exact count comes first because the loop below would pass without checking anything
        // on an empty list.
        ASSERT_EQ(entries.size(), 11u);
        Vec4 continueAfter = demo.ScreenRect(*continueButton);
        Vec4 settingsAfter = demo.ScreenRect(*settingsButton);
        EXPECT_EQ(continueAfter, continueBefore);
        EXPECT_EQ(settingsAfter, settingsBefore);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(i);
            const Vec4& e = entries[i];
            EXPECT_TRUE(OnScreen(e));
            EXPECT_FALSE(Overlap(e, continueAfter));
            EXPECT_FALSE(Overlap(e, settingsAfter));
            // Starting at i + 1 compares each pair once and never an entry with itself: 55 pairs
            // for eleven entries.
            for (std::size_t j = i + 1; j < entries.size(); ++j) {
                EXPECT_FALSE(Overlap(e, entries[j])) << "with entry " << j;
            }
        }
    }
}

// Every entry of the real list, all chapters open, in each language: the title keeps clear of
// the button's rounded ends (a margin of half the button's height each side).
TEST(ChapterList, EveryTitleKeepsClearOfItsButtonsEnds) {
    for (const char* language : {"English", "French"}) {
        SCOPED_TRACE(language);
        DemoScene demo("MainMenu", language);
        auto* generator =
            demo.Find("MenuCanvas/MainView/ChapterMenuGenerator")->Get<game::ChapterMenuGenerator>();
        ASSERT_NE(generator, nullptr);
        generator->Generate(10);
        demo.T.Step(2);
        int checked = 0;
        for (const auto& child : generator->ContentContainer->Children()) {
            if (!child->ActiveSelf() || child->IsDestroyed() ||
                child->GetInChildren<game::ChapterUIElement>(true) == nullptr) {
                continue;
            }
            auto* title = child->GetInChildren<RichText>(true);
            ASSERT_NE(title, nullptr);
            auto* rect = child->Get<UIRect>();
            float width = title->Measure(title->GetText(), title->ShownFontSize(), -1.0f).x;
            // For a button 400 wide and 80 high the margin is 40 on each side, which leaves 320
            // for the title.
            float margin = rect->Height() / 2.0f;
            EXPECT_LE(width, rect->Width() - 2.0f * margin) << title->GetText();
            ++checked;
        }
        // Guards against the filter above skipping entries, which would let titles go unmeasured
        // without a failure.
        EXPECT_EQ(checked, 11);
    }
}

} // namespace
} // namespace pw::e2e
