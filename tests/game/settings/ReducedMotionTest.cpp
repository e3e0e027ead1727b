#include "SettingsRig.h"

#include "game/settings/ReducedMotion.h"
#include "platform/comic/StepSequencer.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

TEST(ReducedMotion, DampsAShakeAndShortensAPanWhileThePreferenceIsOn) {
    test::SettingsRig r;
    r.t.Make("Motion")->Add<ReducedMotion>();
    auto* sequencer = r.t.Make("Strip")->Add<StepSequencer>();
    sequencer->Steps.resize(3);
    r.t.Step();
    EXPECT_FALSE(r.W().Get<Tweens>().ReducedMotion()); // off by default
    EXPECT_FLOAT_EQ(sequencer->PanSpeedFactor, 1.0f);

    r.Store().SetFloat("ReducedMotion", 1.0f);
    r.t.Step();
    EXPECT_TRUE(r.W().Get<Tweens>().ReducedMotion());
    EXPECT_FLOAT_EQ(sequencer->PanSpeedFactor, 2.0f);

    // A camera shake of one unit moves a fifth of it.
    Object* camera = r.t.Make("Camera");
    tween::ShakePosition(*camera, 0.5f, 1.0f, 20.0f, 90.0f, false, false);
    float largest = 0.0f;
    for (int i = 0; i < 25; ++i) {
        r.t.Step();
        largest = std::max(largest, std::abs(camera->LocalPosition().x));
    }
    EXPECT_LE(largest, 0.2f + 1e-5f);

    // A pan: the displayed position closes in twice as fast.
    sequencer->IncrementStep();
    r.t.StepSeconds(0.2);
    float reduced = sequencer->DisplayedPosition();
    EXPECT_NEAR(reduced, 1.0f - std::exp(-5.0f * 2.0f * 0.2f), 0.03f);
}

} // namespace
} // namespace pw::game
