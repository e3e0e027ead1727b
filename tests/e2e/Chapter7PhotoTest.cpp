// Chapter 7's photo to like, as the player meets it.
#include "e2e/DemoScene.h"

#include "platform/ui/Text.h"
#include "platform/uikit/UIKitButton.h"

#include <gtest/gtest.h>

namespace pw::e2e {
namespace {

TEST(Chapter7Photo, ALikeCountsOneMoreOnThePhoto) {
    DemoScene demo("Chapter7");
    Object* button = demo.Find("Bubbles/Insta/LikeButton");
    Object* count = demo.Find("Bubbles/Insta/LikeCount");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(count, nullptr);
    auto* text = count->Get<Text>();
    ASSERT_NE(text, nullptr);
    // The story shows the photo at its step.
    for (Object* o = button; o != nullptr; o = o->Parent()) {
        o->SetActive(true);
    }
    demo.T.Step(2);
    const std::string before = text->GetText();
    button->Get<UIKitButton>()->Click();
    demo.T.StepSeconds(0.5);
    EXPECT_EQ(text->GetText(), std::to_string(std::stoi(before) + 1));
}

} // namespace
} // namespace pw::e2e
