#pragma once

#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "support/TestWorld.h"

#include <string>

namespace pw::test {

// A screen canvas of 800 x 600 reference pixels. With no window open the screen is taken to be
// that size, so canvas point (x, y) is screen pixel (400 + x, 300 - y).
struct UIScene {
    TestWorld T;
    Object* Root = nullptr;
    Canvas* TheCanvas = nullptr;

    UIScene() {
        Root = T.Make("Canvas");
        TheCanvas = Root->Add<Canvas>();
        TheCanvas->ReferenceResolution = {800.0f, 600.0f};
        Root->Add<UIRect>();
    }

    // An element of a fixed size, centred on its anchors at the parent's centre.
    Object* Element(const std::string& name, Vec2 size, Vec2 position = {0.0f, 0.0f},
                    Object* parent = nullptr) {
        Object* o = T.Make(name, parent != nullptr ? parent : Root);
        auto* rect = o->Add<UIRect>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return o;
    }
};

} // namespace pw::test
