#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pw::test {

inline bool ColorNear(const Color& a, const Color& b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

// A test world drawing headless into a small frame, with a main camera at z -10 that shows
// 10 x 10 world units on a 100 x 100 frame (10 pixels a unit; world (0, 0) is pixel (50, 50)).
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = &w.TheWorld.Get<Renderer>();
        ASSERT_TRUE(renderer->GetDisplay().OpenHeadless(100, 100));
        cameraObject = w.Make("Main Camera");
        cameraObject->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->Add<Camera>();
        camera->IsMain = true;
        camera->OrthographicSize = 5.0f;
        camera->ClearColor = Color::Black();
    }

    // A plain sprite of one colour, size units square (at 10 pixels a unit).
    std::shared_ptr<Sprite> Square(const Color& color, float size = 1.0f) {
        auto t = Texture::Create(4, 4);
        t->Fill(color);
        t->Apply();
        return Sprite::Create(t, Vec4(0.0f), {0.5f, 0.5f}, 4.0f / size);
    }
    SpriteRenderer* AddSprite(const std::string& name, const Color& color, Vec3 at, float size = 1.0f) {
        Object* o = w.Make(name);
        o->SetPosition(at);
        auto* r = o->Add<SpriteRenderer>();
        r->SetSprite(Square(color, size));
        return r;
    }
    Color Pixel(int x, int y) {
        auto screen = renderer->GetDisplay().ReadScreen();
        return screen ? screen->GetPixel(x, y) : Color(-1, -1, -1, -1);
    }
    static bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
        return ColorNear(a, b, tolerance);
    }

    TestWorld w;
    Renderer* renderer = nullptr;
    Object* cameraObject = nullptr;
    Camera* camera = nullptr;
};

} // namespace pw::test
