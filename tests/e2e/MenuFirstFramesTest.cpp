// The main menu holds its frame rate from its first frame: what it shows and plays is made while
// the boot screen fills its bar, not in the menu's first frames.
#include "e2e/DemoScene.h"

#include "platform/core/ScenePreparation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/sound/ClipCache.h"
#include "platform/sound/GeneratedClip.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pw::e2e {
namespace {

bool Loaded(World& world, const char* scene) {
    return world.Scenes().Find(scene) != nullptr;
}

template <class Drawn> std::vector<std::shared_ptr<Texture>> PicturesOf(World& world) {
    std::vector<std::shared_ptr<Texture>> out;
    for (Drawn* drawn : world.FindAll<Drawn>(true)) {
        std::shared_ptr<Sprite> sprite = drawn->Sprite.Shared();
        if (std::shared_ptr<Texture> texture = sprite ? sprite->GetTexture() : nullptr) {
            out.push_back(texture);
        }
    }
    return out;
}

// The objects drawn with a picture whose pixels are still to be made, by path; the pictures the
// boot screen shows itself are left out (it has drawn them in a real window, and this test draws
// no frames).
template <class Drawn>
std::vector<std::string> PicturesNotMade(World& world, const std::vector<std::shared_ptr<Texture>>& boots) {
    std::vector<std::string> out;
    for (Drawn* drawn : world.FindAll<Drawn>(true)) {
        std::shared_ptr<Sprite> sprite = drawn->Sprite.Shared();
        std::shared_ptr<Texture> texture = sprite ? sprite->GetTexture() : nullptr;
        if (texture && texture->IsDeferred() &&
            std::find(boots.begin(), boots.end(), texture) == boots.end()) {
            out.push_back(drawn->GetObject().Path());
        }
    }
    return out;
}

TEST(MenuFirstFrames, MakeNoSoundAndDrawNoPictureAfterTheBootScreen) {
    DemoScene demo("StartScreen", "English");
    World& world = demo.W();
    std::vector<std::shared_ptr<Texture>> boots = PicturesOf<SpriteRenderer>(world);
    for (const std::shared_ptr<Texture>& texture : PicturesOf<Image>(world)) {
        boots.push_back(texture);
    }
    ASSERT_FALSE(boots.empty());
    // What was made by the boot screen's last frame; the menu's frames add nothing to it.
    int made = 0;
    int read = 0;
    for (int frame = 0; frame < 600 && Loaded(world, "StartScreen"); ++frame) {
        made = GeneratedClip::SynthesisedCount();
        read = ClipCache::DiskReads();
        demo.T.Step();
    }
    for (int frame = 0; frame < 60 && !(Loaded(world, "MainMenu") && Loaded(world, "Menu")); ++frame) {
        demo.T.Step();
    }
    ASSERT_TRUE(Loaded(world, "MainMenu"));
    ASSERT_TRUE(Loaded(world, "Menu"));
    // Nothing has drawn the menu yet (the test draws no frames): every picture it shows is made.
    EXPECT_EQ(PicturesNotMade<SpriteRenderer>(world, boots), std::vector<std::string>{});
    EXPECT_EQ(PicturesNotMade<Image>(world, boots), std::vector<std::string>{});
    // The music plays and the buttons come in: no sound is made or read for them.
    demo.T.StepSeconds(2.0);
    EXPECT_EQ(GeneratedClip::SynthesisedCount() - made, 0);
    EXPECT_EQ(ClipCache::DiskReads() - read, 0);
    EXPECT_EQ(PicturesNotMade<SpriteRenderer>(world, boots), std::vector<std::string>{});
}

} // namespace
} // namespace pw::e2e
