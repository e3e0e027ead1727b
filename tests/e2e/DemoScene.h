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

// Whether two screen rectangles (x, y, width, height) overlap.
inline bool Overlap(const Vec4& a, const Vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// Whether a screen rectangle lies within a 1280 x 720 frame.
inline bool OnScreen(const Vec4& r) {
    return r.x >= 0.0f && r.y >= 0.0f && r.x + r.z <= 1280.0f && r.y + r.w <= 720.0f;
}

} // namespace pw::e2e
