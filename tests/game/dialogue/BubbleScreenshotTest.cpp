// Draws one comic panel with a speech, a thought and a choice bubble while they type, and keeps
// the picture (build folder, screenshots/dialogue_bubbles.png) for a person to look at.

#include "game/dialogue/DialogueBehaviour.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

using namespace pw;
using game::DialogueBehaviour;

namespace {

// The canvas takes this size as its reference resolution, so one canvas unit is one screen pixel.
// DarkPixels relies on that when it turns canvas positions into pixels.
constexpr int ScreenWidth = 960;
constexpr int ScreenHeight = 540;

// A picture drawn by a coverage function over normalised coordinates (-1..1, y up): 2 is the
// outline, 1 the fill, 0 transparent.
std::shared_ptr<Sprite> Painted(int size, const Color& fill, const std::function<int(float, float)>& shape) {
    auto texture = Texture::Create(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, so the range is symmetric: with size 128, x = 0 gives
            // -0.996 and x = 127 gives 0.996. Row 0 is the top of the picture, which is why v is
            // flipped.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f;
            int kind = shape(u, v);
            texture->SetPixel(x, y, kind == 2 ? Color::Black() : kind == 1 ? fill : Color::Clear());
        }
    }
    texture->Apply();
    return Sprite::Create(texture);
}

// The shape is a circle of radius 1 in the normalised square and becomes an ellipse only in a box
// that is not square. The outline is a fraction of the radius: 0.06 makes everything beyond r =
// 0.94 black.
std::shared_ptr<Sprite> Ellipse(const Color& fill, float outline = 0.06f) {
    return Painted(128, fill, [outline](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        return r > 1.0f ? 0 : r > 1.0f - outline ? 2 : 1;
    });
}

std::shared_ptr<Sprite> RoundedBox(const Color& fill) {
    return Painted(128, fill, [](float u, float v) {
        // Distance to an inner square of half-width 0.75, which rounds the corners with radius
        // 0.25. At (1, 1) d is 0.35, so the corner is transparent; at (0.96, 0) it is 0.21,
        // outline; at (0.9, 0) it is 0.15, fill.
        float dx = std::max(std::abs(u) - 0.75f, 0.0f);
        float dy = std::max(std::abs(v) - 0.75f, 0.0f);
        float d = std::sqrt(dx * dx + dy * dy);
        return d > 0.25f ? 0 : d > 0.2f || std::abs(u) > 0.96f || std::abs(v) > 0.96f ? 2 : 1;
    });
}

// A tail pointing down: a triangle from the top edge to the bottom middle.
std::shared_ptr<Sprite> Tail(const Color& fill) {
    return Painted(64, fill, [](float u, float v) {
        // The outline is measured sideways from the slanted edges, so the top edge has none and
        // the tail opens into the body it overlaps. Below v = -0.7 half is under 0.15 and the tip
        // is solid black.
        float half = (v + 1.0f) * 0.5f; // 0 at the tip, 1 at the top
        if (std::abs(u) > half) {
            return 0;
        }
        return std::abs(u) > half - 0.15f ? 2 : 1;
    });
}

// Builds the panel once, then adds bubbles to it on request. Page, frame and panel are all centred
// on the canvas, so a bubble's position in the panel is also its canvas position, and the test can
// reuse the same numbers to find its pixels.
class PanelScene {
public:
    explicit PanelScene(test::TestWorld& world) : w(world) {
        canvas = w.Make("Canvas");
        auto* c = canvas->Add<Canvas>();
        c->ReferenceResolution = {static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight)};
        Box("Page", canvas, {0, 0}, {ScreenWidth, ScreenHeight}, Color(0.18f, 0.18f, 0.2f));
        Object* frame = Box("PanelFrame", canvas, {0, 0}, {900, 480}, Color::Black());
        Object* panel = Box("Panel", frame, {0, 0}, {888, 468}, Color(0.97f, 0.93f, 0.82f));
        Box("Floor", panel, {0, -190}, {888, 88}, Color(0.78f, 0.66f, 0.5f));
        Box("Door", panel, {330, -40}, {130, 260}, Color(0.45f, 0.3f, 0.2f));
        Image* girl = Box("Girl", panel, {-260, -110}, {90, 150}, Color(0.85f, 0.35f, 0.45f))->Get<Image>();
        // The sprite takes its fill from the image's colour, so it must be made before that colour
        // is reset. White then leaves the painted colours as they are instead of tinting them a
        // second time.
        girl->SetSprite(Ellipse(girl->Color));
        girl->Color = Color::White();
        Image* head = Box("Head", panel, {-260, 0}, {70, 70}, Color::White())->Get<Image>();
        head->SetSprite(Ellipse(Color(1.0f, 0.85f, 0.7f)));
        panelObject = panel;
    }

    Object* Box(const std::string& name, Object* parent, Vec2 at, Vec2 size, const Color& color) {
        Object* o = w.Make(name, parent);
        auto* rect = o->Add<UIRect>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        o->Add<Image>()->Color = color;
        return o;
    }

    // Root (rect, group, collider, bubble) > Body (picture) > Text, Tail, Shade, Preview.
    DialogueBehaviour* Bubble(const std::string& name, Vec2 at, Vec2 size, std::shared_ptr<Sprite> body,
                              std::shared_ptr<Sprite> tail, Vec2 tailAt, Vec2 tailSize,
                              const std::string& text, bool choice) {
        Object* root = w.Make(name, panelObject);
        // Inactive until the whole tree stands and IsDialogueChoice is set, so the bubble
        // component does not start on a half-built object.
        root->SetActive(false);
        auto* rect = root->Add<UIRect>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        // The bubble starts invisible; the test brings it up with FadeIn, ScaleIn or
        // ScaleInDialogueChoice.
        root->Add<CanvasGroup>()->Alpha = 0.0f;
        root->Add<BoxCollider>();
        Object* bodyObject = Box("Body", root, {0, 0}, size, Color::White());
        bodyObject->Get<Image>()->SetSprite(std::move(body));
        Object* textObject = w.Make("Text", bodyObject);
        auto* textRect = textObject->Add<UIRect>();
        // Keeps the text off the curved outline by leaving out 30% of the width and 35% of the
        // height: a 330 x 140 body gets a 231 x 91 text box.
        textRect->SetSizeDelta(size - Vec2(size.x * 0.3f, size.y * 0.35f));
        auto* rich = textObject->Add<RichText>();
        rich->SetText(text);
        rich->Color = Color(0.08f, 0.08f, 0.1f);
        rich->FontSize = 21.0f;
        rich->Alignment = UIAlignment::MiddleCenter;
        Object* tailObject = Box("Tail", bodyObject, tailAt, tailSize, Color::White());
        tailObject->Get<Image>()->SetSprite(std::move(tail));
        w.Make("Shade", bodyObject);
        Object* preview = Box("Preview", bodyObject, {0, 0}, {size.x * 0.5f, 30}, Color(0.3f, 0.3f, 0.35f));
        preview->Add<CanvasGroup>();
        preview->SetActive(false);
        auto* bubble = root->Add<DialogueBehaviour>();
        bubble->IsDialogueChoice = choice;
        root->SetActive(true);
        return bubble;
    }

    // Only a reference, so the world has to outlive the scene; the test declares it first.
    test::TestWorld& w;
    Object* canvas = nullptr;
    Object* panelObject = nullptr;
};

// Dark (text) pixels inside a canvas rectangle (centre and size in canvas units).
int DarkPixels(const Texture& screen, Vec2 centre, Vec2 size) {
    int count = 0;
    // Canvas coordinates start at the centre with y up, pixels at the top left with y down. The
    // area of the speech bubble, centre (-150, 130) and size 198 x 84, starts at pixel (231, 98).
    int x0 = static_cast<int>(centre.x - size.x * 0.5f) + ScreenWidth / 2;
    int y0 = ScreenHeight / 2 - static_cast<int>(centre.y + size.y * 0.5f);
    for (int y = y0; y < y0 + static_cast<int>(size.y); ++y) {
        for (int x = x0; x < x0 + static_cast<int>(size.x); ++x) {
            Color c = screen.GetPixel(x, y);
            // The text colour sums to 0.26 and counts; a white fill sums to 3.0 and the choice's
            // blue to 2.8. The black outline would count too, so callers must pass areas that stay
            // inside it.
            count += c.r + c.g + c.b < 0.9f ? 1 : 0;
        }
    }
    return count;
}

} // namespace

TEST(BubbleScreenshot, ShowsSpeechThoughtAndChoiceBubblesPartlyTyped) {
    test::TestWorld w;
    Renderer& renderer = w.TheWorld.Get<Renderer>();
    ASSERT_TRUE(renderer.GetDisplay().OpenHeadless(ScreenWidth, ScreenHeight));
    PanelScene scene(w);
    const Color white = Color::White();
    DialogueBehaviour* speech =
        scene.Bubble("Speech", {-150, 130}, {330, 140}, Ellipse(white), Tail(white), {-70, -80}, {40, 50},
                     "Did you hear that? Something is scratching at the door again.", false);
    DialogueBehaviour* thought =
        scene.Bubble("Thought", {170, 150}, {300, 130}, Ellipse(white),
                     Painted(64, white,
                             [](float u, float v) {
                                 // The outline is 0.2 of the radius here because the dot is shown
                                 // at only 28 x 28: that makes it 2.8 units thick, where Ellipse's
                                 // 0.06 would give less than one pixel.
                                 float r = std::sqrt(u * u + v * v);
                                 return r > 1.0f ? 0 : r > 0.8f ? 2 : 1;
                             }),
                     {-100, -80}, {28, 28}, "Maybe it is just the cat... right?", false);
    DialogueBehaviour* choice = scene.Bubble(
        "Choice", {20, -60}, {320, 90}, RoundedBox(Color(0.85f, 0.95f, 1.0f)),
        Tail(Color(0.85f, 0.95f, 1.0f)), {-120, -55}, {30, 30}, "Open the door and look outside", true);
    // One frame with all three bubbles active before any of them is told to appear.
    w.Step();

    // The choice is scaled in first and its typing is started by a separate TextIn. The other two
    // get a single call each and are expected to type as part of it.
    choice->ScaleInDialogueChoice();
    w.StepSeconds(1.0);
    choice->TextIn();
    speech->FadeIn();
    thought->ScaleIn();
    // Has to fall in the middle of the typing of all three: long enough for more than 3
    // characters, too short for the shortest line, the choice's 30.
    w.StepSeconds(0.9);

    const std::string folder = std::string(PW_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(renderer.GetDisplay().SaveScreenshot(folder + "/dialogue_bubbles.png"));
    auto typing = renderer.GetDisplay().ReadScreen();
    ASSERT_NE(typing, nullptr);

    // Each bubble is mid-typing: some of its text shows, not all of it.
    for (DialogueBehaviour* b : {speech, thought, choice}) {
        int limit = b->RichTextField()->MaxVisibleCharacters;
        EXPECT_GT(limit, 3) << b->GetObject().Name();
        EXPECT_LT(limit, b->RichTextField()->CharacterCount()) << b->GetObject().Name();
    }
    // The skip completes them; the drawn text grows with it.
    // The middle of each body, clear of its outline.
    const Vec2 textAreas[3][2] = {{{-150, 130}, {198, 84}}, {{170, 150}, {180, 78}}, {{20, -60}, {192, 54}}};
    // The areas are 60% of each body, such as 198 x 84 of 330 x 140, in the order speech, thought,
    // choice. Their corners lie at r = 0.85 in the ellipses, inside the outline that begins at
    // 0.94.
    int before[3];
    for (int i = 0; i < 3; ++i) {
        before[i] = DarkPixels(*typing, textAreas[i][0], textAreas[i][1]);
    }
    const double now = w.Now();
    // Script times are on the world's clock, hence the offset from now. The press at pixel (5, 5)
    // is far from every bubble, so the skip must work without hitting one.
    w.TheWorld.Get<Input>().LoadScriptText(
        std::to_string(now) + " down 5 5\n" + std::to_string(now + 0.02) + " up 5 5\n", "skip");
    // Three frames are 0.05 s, enough for the press and the release 0.02 s later.
    w.Step(3);
    auto complete = renderer.GetDisplay().ReadScreen();
    ASSERT_NE(complete, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(before[i], 20) << "bubble " << i << " shows some text";
        // The margin of 20 pixels asks for clearly more text than before, not just a slightly
        // changed edge.
        EXPECT_GT(DarkPixels(*complete, textAreas[i][0], textAreas[i][1]), before[i] + 20) << "bubble " << i;
    }
    renderer.GetDisplay().SaveScreenshot(folder + "/dialogue_bubbles_complete.png");
}
