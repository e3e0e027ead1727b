/*
 * Checks a television that changes channels through a moment of static, and a photo box whose like
 * button grows while its count goes up. Each test builds its scene in a fresh PointerWorld, calls
 * the component's methods directly and steps past any timed part before reading the result. The Tv
 * struct builds the set for the channel tests, and its Showing tells which channel is on.
 */
#include "game/pointer/PointerWorld.h"

#include "game/minigames/scenegames/InstagramBox.h"
#include "game/minigames/scenegames/TvGameController.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

// A television with three channels (channel 0 showing), the static picture and the blank screen.
struct Tv {
    explicit Tv(test::PointerWorld& p) {
        Object* set = p.t.Make("Tv");
        tv = set->Add<TvGameController>();
        for (int i = 0; i < 3; ++i) {
            Object* channel = p.t.Make("Channel" + std::to_string(i), set);
            channel->SetActive(i == 0);
            channels.push_back(channel);
            tv->ChannelObjects.emplace_back(channel);
        }
        staticPicture = p.t.Make("Static", set);
        staticPicture->SetActive(false);
        blank = p.t.Make("Blank", set);
        blank->SetActive(false);
        tv->StaticObject = Ref<Object>(staticPicture);
        tv->BlankObject = Ref<Object>(blank);
        p.t.Step();
    }
    // Gives -1 when no channel is on, as after TurnOffTv. A second active channel fails the test,
    // but the loop goes on and the last index is returned.
    int Showing() const {
        int shown = -1;
        for (int i = 0; i < 3; ++i) {
            if (channels[static_cast<std::size_t>(i)]->ActiveSelf()) {
                EXPECT_EQ(shown, -1) << "two channels show";
                shown = i;
            }
        }
        return shown;
    }
    TvGameController* tv = nullptr;
    std::vector<Object*> channels;
    Object* staticPicture = nullptr;
    Object* blank = nullptr;
};

TEST(TvGameController, ChannelsWrapRoundAtBothEnds) {
    struct Case {
        std::vector<int> steps;
        int channel;
    };
    // Starting from channel 0 of three: one step back wraps to 2, two steps back reach 1, and
    // three forward go 1, 2, 0.
    const Case cases[] = {{{-1}, 2}, {{1}, 1}, {{1, 1, 1}, 0}, {{1, 1}, 2}, {{-1, -1}, 1}};
    for (const Case& c : cases) {
        test::PointerWorld p;
        Tv set(p);
        for (int step : c.steps) {
            set.tv->ChangeChannel(step);
            EXPECT_TRUE(set.staticPicture->ActiveSelf());
            // The static shows at once and is gone by 0.55 seconds. Waiting it out matters, since
            // a step made during it would be dropped.
            p.t.StepSeconds(0.55);
            EXPECT_FALSE(set.staticPicture->ActiveSelf());
        }
        EXPECT_EQ(set.Showing(), c.channel) << "after " << c.steps.size() << " steps";
        EXPECT_EQ(set.tv->Index(), c.channel);
    }
}

TEST(TvGameController, AChangeDuringTheStaticIsIgnored) {
    test::PointerWorld p;
    Tv set(p);
    set.tv->ChangeChannel(1);
    // This call comes while the static shows; were it counted, channel 2 would be on.
    set.tv->ChangeChannel(1);
    p.t.StepSeconds(0.55);
    EXPECT_EQ(set.Showing(), 1);
}

TEST(TvGameController, TurningOffShowsTheBlankScreenAndNoChannel) {
    test::PointerWorld p;
    Tv set(p);
    set.tv->TurnOffTv();
    p.t.StepSeconds(0.55);
    EXPECT_EQ(set.Showing(), -1);
    EXPECT_TRUE(set.blank->ActiveSelf());
}

TEST(TvGameController, NoChannelsIsReported) {
    test::PointerWorld p;
    auto* tv = p.t.Make("Tv")->Add<TvGameController>();
    tv->ChangeChannel(1);
    EXPECT_TRUE(p.t.Log.HasContaining(LogLevel::Error, "ChannelObjects is empty"));
}

TEST(InstagramBox, ALikePopsTheButtonAndCountsOneMore) {
    test::PointerWorld p;
    Object* canvas = p.t.Make("Canvas");
    canvas->Add<Canvas>();
    auto* button = p.t.Make("Like", canvas)->Add<UIRect>();
    button->SetSizeDelta(Vec2(80.0f, 60.0f));
    auto* text = p.t.Make("Count", canvas)->Add<Text>();
    text->SetText("41");
    auto* box = p.t.Make("Photo", canvas)->Add<InstagramBox>();
    box->LikeButton = Ref<UIRect>(button);
    box->LikeText = Ref<Text>(text);
    p.t.Step();

    box->OnLikeClick();
    EXPECT_EQ(text->GetText(), "42");
    EXPECT_TRUE(p.t.Log.Has(LogLevel::Log, "Clicking on da like"));
    p.t.StepSeconds(0.4);
    // 0.4 seconds in, the width is about twice the start width of 80.
    EXPECT_NEAR(button->SizeDelta().x, 160.0f, 1.0f);
    // A second like in the middle of the pop starts again from the start size.
    p.t.StepSeconds(0.2);
    box->OnLikeClick();
    EXPECT_EQ(button->SizeDelta(), Vec2(80.0f, 60.0f));
    EXPECT_EQ(text->GetText(), "43");
    // 0.9 seconds after the second like the pop has run out and the size is back at its start.
    p.t.StepSeconds(0.9);
    EXPECT_EQ(button->SizeDelta(), Vec2(80.0f, 60.0f));
}

TEST(InstagramBox, ATextThatIsNoNumberCountsFromZero) {
    test::PointerWorld p;
    auto* text = p.t.Make("Count")->Add<Text>();
    text->SetText("many");
    auto* box = p.t.Make("Photo")->Add<InstagramBox>();
    box->LikeText = Ref<Text>(text);
    p.t.Step();
    // The text counts as 0, so the like makes it 1. The missing button is reported too but does
    // not stop the count.
    box->OnLikeClick();
    EXPECT_EQ(text->GetText(), "1");
    EXPECT_TRUE(p.t.Log.HasContaining(LogLevel::Error, "LikeButton is not set"));
    EXPECT_TRUE(p.t.Log.HasContaining(LogLevel::Error, "is not a whole number"));
}

} // namespace
} // namespace pw::game
