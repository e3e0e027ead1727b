#pragma once

// A demo scene loaded in this process from the source tree's content folder, drawn headless at
// 1280 x 720 like `panelworks play --headless`, so tests can look at what a player meets.

#include "support/TestWorld.h"

#include <string>

namespace pw::e2e {

struct DemoScene {
    // A fresh settings store; a language stored makes the menu a returning player's.
    explicit DemoScene(const std::string& scene, const std::string& language = "English");

    World& W() { return T.TheWorld; }
    // An object found by its path from a root ("MenuCanvas/SettingsView"), active or not.
    Object* Find(const std::string& path);
    // Where an element's rectangle lies on screen: x, y of its top-left corner, width, height.
    Vec4 ScreenRect(Object& element);

    test::TestWorld T;
};

} // namespace pw::e2e
