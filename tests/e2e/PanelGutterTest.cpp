// What belongs to a comic panel is drawn inside its border: in every chapter's screenshots the
// gutters between and around the panels show the paper and nothing of the panels' pictures,
// whatever the camera scrolls or zooms. Each chapter's script is played here, in this process,
// as `panelworks play --headless --no-draw` plays it, so that the gutters can be found from the
// panels' frames (ClipFrames) and the main camera at the moment of each screenshot.
#include "e2e/DemoScene.h"
#include "game/controls/KeyControls.h"
#include "game/controls/WindowControls.h"
#include "platform/core/ClipFrames.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SoundEngine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/uikit/UIKitButton.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pw::e2e {
namespace {

// The paper of every chapter (art/paper.json), as drawn.
const Color kPaper(239.0f / 255.0f, 228.0f / 255.0f, 200.0f / 255.0f, 1.0f);
// How far out from a panel's clip frame its own border reaches (the inked line and the pencil
// re-trace around it), in world units: the rest is gutter.
constexpr float kBorderReach = 0.45f;

struct ChapterRun {
    const char* Name;
    const char* Script;
    int Progress; // the chapter index stored before the run; -1: a first run
};

// What a screenshot's gutters are: screen rectangles (x, y from the top-left, width, height)
// that are not gutter, the panels (with their borders) and the UI drawn over the page.
struct Shot {
    std::string Name;
    std::vector<Vec4> Panels;
    std::vector<Vec4> Interface;
    // The panels' frames on screen (inside their inked borders), and the buttons shown, by path.
    std::vector<Vec4> Frames;
    std::vector<std::pair<std::string, Vec4>> Buttons;
    std::shared_ptr<Texture> Frame;
};

// The screen box round world corners seen through the camera.
Vec4 ScreenBox(const Camera& camera, const Vec4& world) {
    Vec2 lo(1e9f);
    Vec2 hi(-1e9f);
    for (int corner = 0; corner < 4; ++corner) {
        Vec3 p(world.x + ((corner & 1) != 0 ? world.z : 0.0f), world.y + ((corner & 2) != 0 ? world.w : 0.0f),
               0.0f);
        Vec3 s = camera.WorldToScreen(p);
        lo = glm::min(lo, Vec2(s));
        hi = glm::max(hi, Vec2(s));
    }
    return {lo, hi - lo};
}

bool NearPaper(const Color& c) {
    constexpr float tolerance = 0.11f;
    return std::fabs(c.r - kPaper.r) <= tolerance && std::fabs(c.g - kPaper.g) <= tolerance &&
           std::fabs(c.b - kPaper.b) <= tolerance;
}

bool Inside(const std::vector<Vec4>& boxes, float x, float y) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const Vec4& b) { return x >= b.x && x < b.x + b.z && y >= b.y && y < b.y + b.w; });
}

// Where the panels and the UI lie on screen now.
void Measure(World& world, Shot& shot) {
    Camera* camera = Camera::Main(world);
    std::vector<Vec4> frames;
    world.Get<ClipFrames>().Collect(frames);
    if (camera != nullptr) {
        for (const Vec4& f : frames) {
            shot.Panels.push_back(
                ScreenBox(*camera, Vec4(f.x - kBorderReach, f.y - kBorderReach, f.z + 2.0f * kBorderReach,
                                        f.w + 2.0f * kBorderReach)));
            shot.Frames.push_back(ScreenBox(*camera, f));
        }
    }
    for (Graphic* g : world.FindAll<Graphic>()) {
        auto* rect = g->GetObject().Get<UIRect>();
        Vec2 corners[4];
        if (!g->IsActiveAndEnabled() || rect == nullptr || !rect->ScreenCorners(corners)) {
            continue;
        }
        Vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
        Vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
        // Outlines and text reach a few pixels past their rectangles.
        shot.Interface.push_back(Vec4(lo - Vec2(6.0f), hi - lo + Vec2(12.0f)));
        if (g->GetObject().Get<UIKitButton>() != nullptr) {
            shot.Buttons.emplace_back(g->GetObject().Path(), Vec4(lo, hi - lo));
        }
    }
}

// Plays the script as the game's headless run does and keeps what each screenshot needs.
std::vector<Shot> PlayChapter(const ChapterRun& run, const std::string& artCache) {
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = test::ContentDir();
    options.DataDir = test::MakeTempDir();
    options.ArtCacheDir = artCache;
    test::LogCapture log;
    World world(options);
    world.LoadProject();
    if (run.Progress >= 0) {
        world.Settings().SetString("Language", "English");
        world.Settings().SetInt("chapterProgress", run.Progress);
        world.Settings().SetInt("currentChapterProgress", run.Progress);
    }
    world.Scenes().Load(world.Scenes().BuildList().front());
    Input& input = world.Get<Input>();
    Renderer& renderer = world.Get<Renderer>();
    world.Get<game::KeyControls>();
    world.Get<game::WindowControls>();
    Display& display = renderer.GetDisplay();
    EXPECT_TRUE(display.OpenHeadless(1280, 720));
    renderer.DrawFrames = false;
    world.Get<SoundEngine>().OpenNullDevice();
    EXPECT_TRUE(input.LoadScript(test::ContentDir() + "/../" + run.Script)) << run.Script;

    std::vector<std::unique_ptr<Shot>> shots;
    std::vector<Shot*> measureAfterFrame;
    input.OnScreenshot = [&](const std::string& name) {
        auto& shot = shots.emplace_back(std::make_unique<Shot>());
        shot->Name = name;
        Shot* at = shot.get();
        display.CaptureFrame([at](std::shared_ptr<Texture> frame) { at->Frame = std::move(frame); });
        measureAfterFrame.push_back(at);
    };
    while (!world.QuitRequested() && world.GetTime().GameTime < 240.0) {
        world.Frame();
        // The frame the capture shows is the one just drawn; nothing moves after the drawing
        // moment but what is destroyed at the end of the frame.
        for (Shot* shot : measureAfterFrame) {
            Measure(world, *shot);
        }
        measureAfterFrame.clear();
    }
    display.SettleScreenRead();
    EXPECT_TRUE(world.QuitRequested()) << run.Script << " did not reach its quit";
    std::vector<Shot> out;
    for (auto& shot : shots) {
        out.push_back(std::move(*shot));
    }
    return out;
}

const ChapterRun kChapters[] = {
    {"chapters 1, 2 and 2b (the demo)", "content/scripts/demo.txt", -1},
    {"chapter 3", "content/scripts/chapter3.txt", 3},
    {"chapter 4", "content/scripts/chapter4.txt", 4},
    {"chapter 5", "content/scripts/chapter5.txt", 5},
    {"chapter 6", "content/scripts/chapter6.txt", 6},
    {"chapter 7", "content/scripts/chapter7.txt", 7},
    {"chapter 7b", "content/scripts/chapter7b.txt", 8},
    {"chapter 8", "content/scripts/chapter8.txt", 9},
    {"chapter 9", "content/scripts/chapter9.txt", 10},
};

TEST(PanelGutters, ShowOnlyThePaperInEveryChaptersScreenshots) {
    const std::string artCache = test::MakeTempDir();
    int shotsWithPanels = 0;
    for (const ChapterRun& run : kChapters) {
        for (const Shot& shot : PlayChapter(run, artCache)) {
            ASSERT_TRUE(shot.Frame) << run.Name << ": " << shot.Name;
            if (shot.Panels.empty()) {
                continue; // a menu or a loading screen: no page, no gutters
            }
            ++shotsWithPanels;
            const Texture& frame = *shot.Frame;
            int gutter = 0;
            int drawnOn = 0;
            std::ostringstream where;
            for (int y = 0; y < frame.Height(); y += 2) {
                for (int x = 0; x < frame.Width(); x += 2) {
                    const float px = static_cast<float>(x) + 0.5f;
                    const float py = static_cast<float>(y) + 0.5f;
                    if (Inside(shot.Panels, px, py) || Inside(shot.Interface, px, py)) {
                        continue;
                    }
                    ++gutter;
                    if (!NearPaper(frame.GetPixel(x, y))) {
                        if (drawnOn++ < 5) {
                            where << " (" << x << ", " << y << ")";
                        }
                    }
                }
            }
            EXPECT_EQ(0, drawnOn) << run.Name << ": " << shot.Name << ": " << drawnOn << " of " << gutter
                                  << " gutter pixels looked at are not paper, e.g. at" << where.str();
        }
    }
    EXPECT_GT(shotsWithPanels, 40) << "the chapters' screenshots show their panels";
}

// A button shown over a panel (a colour to pick, a sticker, an answer) lies inside the panel's
// inked border, never across it: half a button on the gutter looks like art out of place.
TEST(PanelGutters, ButtonsOverAPanelStayInsideItsBorder) {
    const std::string artCache = test::MakeTempDir();
    int buttonsOverPanels = 0;
    for (const ChapterRun& run : kChapters) {
        for (const Shot& shot : PlayChapter(run, artCache)) {
            for (const auto& [path, button] : shot.Buttons) {
                for (std::size_t i = 0; i < shot.Frames.size(); ++i) {
                    if (!Overlap(button, shot.Frames[i])) {
                        continue;
                    }
                    ++buttonsOverPanels;
                    const Vec4& inside = shot.Frames[i];
                    EXPECT_TRUE(button.x >= inside.x && button.y >= inside.y &&
                                button.x + button.z <= inside.x + inside.z &&
                                button.y + button.w <= inside.y + inside.w)
                        << run.Name << ": " << shot.Name << ": " << path << " at (" << button.x << ", "
                        << button.y << ") " << button.z << " x " << button.w
                        << " crosses the border of the panel at (" << inside.x << ", " << inside.y << ") "
                        << inside.z << " x " << inside.w;
                }
            }
        }
    }
    EXPECT_GT(buttonsOverPanels, 10) << "the chapters' screenshots show buttons over their panels";
}

} // namespace
} // namespace pw::e2e
