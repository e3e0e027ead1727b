/*
 * Boots a real world on the demo's content with a headless display and a null sound device, loads
 * one scene and steps it twice before a test sees it. The lookups by path and the screen
 * rectangles then read that live world, so they show its state after the latest step.
 */
#include "e2e/DemoScene.h"

#include "game/controls/KeyControls.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/sound/SoundEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <sstream>

namespace pw::e2e {

namespace {

WorldOptions DemoOptions() {
    WorldOptions options = test::TestWorld::DefaultOptions();
    options.ContentDir = test::ContentDir();
    return options;
}

} // namespace

DemoScene::DemoScene(const std::string& scene, const std::string& language) : T(DemoOptions()) {
    W().LoadProject();
    W().Get<Input>();
    W().Get<game::KeyControls>(); // keys and the gamepad, as in the game
    W().Get<Display>().OpenHeadless(1280, 720);
    // What the game does does not depend on drawing (the no-draw playthrough checks that), and
    // the software rasteriser would cost most of each test's time.
    W().Get<Renderer>().DrawFrames = false;
    W().Get<Input>().SetScreenSize(1280, 720);
    W().Get<SoundEngine>().OpenNullDevice();
    // The language is stored before the scene loads, so the scene starts with it. An empty name
    // leaves the store as it is, which gives a player who has chosen none.
    if (!language.empty()) {
        W().Settings().SetString("Language", language);
    }
    W().Scenes().LoadNow(scene, LoadMode::Single);
    T.Step(2);
}

Object* DemoScene::Find(const std::string& path) {
    // "MenuCanvas/SettingsView" looks up MenuCanvas as a root, then SettingsView under it. The
    // first part not found ends the walk with null.
    std::stringstream parts(path);
    std::string part;
    std::getline(parts, part, '/');
    Object* at = W().FindObject(part, true);
    while (at != nullptr && std::getline(parts, part, '/')) {
        at = at->Find(part);
    }
    return at;
}

Vec4 DemoScene::ScreenRect(Object& element) {
    auto* rect = element.Get<UIRect>();
    Canvas* canvas = rect != nullptr ? rect->GetCanvas() : nullptr;
    if (canvas == nullptr) {
        // OnScreen accepts this zero rectangle, so a caller that must know the element was found
        // checks its size too.
        return Vec4(0.0f);
    }
    // Layout comes first, as the rectangle read below depends on it.
    canvas->UpdateLayout();
    RectArea r = rect->GetRect();
    Vec2 a;
    Vec2 b;
    canvas->LocalToScreen(element, {r.X, r.Y, 0.0f}, nullptr, a);
    canvas->LocalToScreen(element, {r.X + r.Width, r.Y + r.Height, 0.0f}, nullptr, b);
    // Either mapped corner may be the upper or left one, so the minimum and the absolute
    // difference give top-left and size whichever way the axes run.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

} // namespace pw::e2e
