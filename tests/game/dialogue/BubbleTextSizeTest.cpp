/*
 * Checks how speech bubbles answer a change of the world's text scale or of their own text. A
 * bubble is built from scene data inside a panel, a frame is stepped, the scale or text changes,
 * and after another frame its growth, position and font size are compared with the laid-out
 * values. The scale lives in the world's Fonts service and not in a bubble, so the table test puts
 * it back to 1 around each case. Expected sizes are the laid-out ones multiplied by the bubble's
 * own Growth(), so the tests need no exact text metrics.
 */
#include "BubbleWorld.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Fonts.h"

#include <string>

using namespace pw;
using namespace pw::test;
using game::DialogueBehaviour;

namespace {

// A panel of 700 x 500 on a screen canvas; its bubbles are laid out in its space.
class BubbleTextSize : public BubbleWorld {
protected:
    // The base fixture has built the world by the time this body runs. The panel must exist before
    // Bubble() is called, which hands it to the reader as parent.
    BubbleTextSize() {
        Object* root = w.Make("Canvas");
        root->Add<Canvas>()->ReferenceResolution = {1920.0f, 1080.0f};
        root->Add<UIRect>();
        panel = w.Make("Panel", root);
        panel->Add<UIRect>()->SetSizeDelta({700.0f, 500.0f});
    }

    // Returns null when the reader yields no object, so callers assert on the result. The check
    // inside is an EXPECT because gtest's ASSERT macros only work in functions that return void.
    DialogueBehaviour* Bubble(const std::string& content, Vec2 position) {
        BubbleLayout layout;
        layout.Content = content;
        layout.ChoiceParts = false;
        Value data = BubbleData(layout);
        // Bubble 240 x 120, body 220 x 110, text 200 x 90 at size 16.
        Value& body = data["children"][0];
        Value& text = body["children"][0];
        // The sizes are patched by component index, so they depend on the order BubbleData writes:
        // entry 0 takes the rectangle's fields, entry 1 of the text its font size.
        data["components"][0]["SizeDelta"] = {240.0f, 120.0f};
        data["components"][0]["AnchoredPosition"] = {position.x, position.y};
        body["components"][0]["SizeDelta"] = {220.0f, 110.0f};
        text["components"][0]["SizeDelta"] = {200.0f, 90.0f};
        text["components"][1]["FontSize"] = 16.0f;
        ObjectReader reader(w.TheWorld, "bubble.json");
        Object* bubble = reader.ReadObject(data, w.MainScene, panel);
        reader.Finish();
        EXPECT_EQ(reader.ErrorCount(), 0);
        return bubble != nullptr ? bubble->Get<DialogueBehaviour>() : nullptr;
    }

    // A rectangle centred on its anchored position, in its parent's space (all pivots central).
    static RectArea Box(const UIRect& rect) {
        // A 240 x 120 bubble at (220, 180) gives X 100 and Y 120, so it ends at 340 and 240, just
        // within the 350 and 250 of a centred 700 x 500 panel.
        Vec2 size = rect.SizeDelta();
        Vec2 at = rect.AnchoredPosition();
        return {at.x - size.x * 0.5f, at.y - size.y * 0.5f, size.x, size.y};
    }

    static bool Inside(const RectArea& inner, const RectArea& outer) {
        return inner.X >= outer.X - 0.01f && inner.Y >= outer.Y - 0.01f &&
               inner.X + inner.Width <= outer.X + outer.Width + 0.01f &&
               inner.Y + inner.Height <= outer.Y + outer.Height + 0.01f;
    }

    Object* panel = nullptr;
};

// Fits the 200 x 90 text rectangle at size 12 (scale 0.75) but overflows it at size 24 (scale
// 1.5).
const std::string LongText = "A much longer line of speech that needs every bit of its bubble";

struct GrowCase {
    const char* Name;
    std::string Content;
    Vec2 Position;
    float Scale;
    bool Grows;
    bool Moves; // pushed back inside the panel
};

TEST_F(BubbleTextSize, BubblesGrowToFitTheirTextAndStayInsideTheirPanel) {
    const GrowCase cases[] = {
        {"a short text fits as it is", "Hi there!", {0.0f, 0.0f}, 1.5f, false, false},
        {"a long text grows its bubble", LongText, {0.0f, 0.0f}, 1.5f, true, false},
        {"a grown bubble at the corner moves back inside", LongText, {220.0f, 180.0f}, 1.5f, true, true},
        {"smaller text never shrinks the bubble", LongText, {0.0f, 0.0f}, 0.75f, false, false},
    };
    for (const GrowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        w.TheWorld.Get<Fonts>().SetTextScale(1.0f);
        DialogueBehaviour* b = Bubble(c.Content, c.Position);
        ASSERT_NE(b, nullptr);
        w.Step();
        auto* rect = b->GetObject().Get<UIRect>();
        Object* body = b->GetObject().Child(0);
        Object* text = body->Child(0);
        const Vec2 bodySize = body->Get<UIRect>()->SizeDelta();
        const Vec2 textSize = text->Get<UIRect>()->SizeDelta();
        // The bubble must fit before the scale changes, so that a later move can only come from
        // its growth.
        ASSERT_TRUE(Inside(Box(*rect), rect->ParentRect()));

        w.TheWorld.Get<Fonts>().SetTextScale(c.Scale);
        w.Step();
        EXPECT_EQ(b->Growth() > 1.0f, c.Grows) << b->Growth();
        // Growth stays between 1 and the text scale: at 1.5 the bubble may reach 360 x 180 at
        // most, at 0.75 it keeps its 240 x 120.
        EXPECT_LE(b->Growth(), c.Scale < 1.0f ? 1.0f : c.Scale);
        // Body and text grow with the bubble.
        EXPECT_NEAR(body->Get<UIRect>()->SizeDelta().x, bodySize.x * b->Growth(), 0.01f);
        EXPECT_NEAR(text->Get<UIRect>()->SizeDelta().y, textSize.y * b->Growth(), 0.01f);
        // The text at its shown size lies inside its rectangle, and at the full scaled size.
        auto* field = text->Get<RichText>();
        EXPECT_FLOAT_EQ(field->ShownFontSize(), 16.0f * c.Scale);
        Vec2 used = field->Layout().Size;
        EXPECT_LE(used.x, text->Get<UIRect>()->Width() + 0.5f);
        EXPECT_LE(used.y, text->Get<UIRect>()->Height() + 0.5f);
        // Inside the panel with its margin, room for the rise kept above.
        RectArea room = rect->ParentRect();
        // The rise comes off the height alone, which leaves that space free at the top edge.
        room = {room.X + DialogueBehaviour::PanelMargin, room.Y + DialogueBehaviour::PanelMargin,
                room.Width - 2.0f * DialogueBehaviour::PanelMargin,
                room.Height - 2.0f * DialogueBehaviour::PanelMargin - DialogueBehaviour::RiseHeight};
        if (c.Grows) {
            EXPECT_TRUE(Inside(Box(*rect), room));
        }
        EXPECT_EQ(rect->AnchoredPosition() != c.Position, c.Moves);
        // A fade-in's rise is measured from this height, so it has to follow a bubble that was
        // pushed inside.
        EXPECT_FLOAT_EQ(b->StartPosY(), rect->AnchoredPosition().y);

        // Back at the default size the bubble is as laid out.
        w.TheWorld.Get<Fonts>().SetTextScale(1.0f);
        w.Step();
        EXPECT_FLOAT_EQ(b->Growth(), 1.0f);
        EXPECT_EQ(body->Get<UIRect>()->SizeDelta(), bodySize);
        EXPECT_EQ(rect->AnchoredPosition(), c.Position);
        w.TheWorld.Destroy(&b->GetObject());
        w.Step();
    }
}

TEST_F(BubbleTextSize, ASmallPanelCapsTheGrowthAndTheTextShrinksToFitTheBubble) {
    panel->Get<UIRect>()->SetSizeDelta({470.0f, 420.0f});
    DialogueBehaviour* b = Bubble(LongText, {0.0f, 0.0f});
    ASSERT_NE(b, nullptr);
    w.Step();
    w.TheWorld.Get<Fonts>().SetTextScale(1.5f);
    w.Step();
    auto* rect = b->GetObject().Get<UIRect>();
    // 470 less two margins over the 240 laid out.
    EXPECT_NEAR(b->Growth(), (470.0f - 2.0f * DialogueBehaviour::PanelMargin) / 240.0f, 1e-4f);
    EXPECT_LE(rect->SizeDelta().x, 470.0f - 2.0f * DialogueBehaviour::PanelMargin + 0.01f);
    Object* text = b->GetObject().Child(0)->Child(0);
    auto* field = text->Get<RichText>();
    // 24 is 16 x 1.5, the full scaled size. The capped bubble has no room for it, so the text
    // settles lower, yet not below its laid-out 16.
    EXPECT_LT(field->ShownFontSize(), 24.0f);
    EXPECT_GE(field->ShownFontSize(), 16.0f);
    EXPECT_LE(field->Layout().Size.y, text->Get<UIRect>()->Height() + 0.5f);
}

TEST_F(BubbleTextSize, ATextThatArrivesLaterAsATranslationRefitsTheBubble) {
    w.TheWorld.Get<Fonts>().SetTextScale(1.5f);
    DialogueBehaviour* b = Bubble("Hi!", {0.0f, 0.0f});
    ASSERT_NE(b, nullptr);
    w.Step();
    EXPECT_FLOAT_EQ(b->Growth(), 1.0f);
    // Written straight to the field and not through SetTextContent, so the bubble has to notice
    // the new text by itself in the next frame.
    b->RichTextField()->SetText(LongText);
    w.Step();
    EXPECT_GT(b->Growth(), 1.0f);
    Object* text = b->GetObject().Child(0)->Child(0);
    EXPECT_FLOAT_EQ(text->Get<RichText>()->ShownFontSize(), 24.0f);
}

} // namespace
