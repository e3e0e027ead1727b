/*
 * Steps a source with a fade component frame by frame and checks that its volume climbs to full in
 * the fade-up time, then turns and falls to zero.
 */
#include "AudioRig.h"

#include "game/audio/FadeUpDownOnAwake.h"

#include <gtest/gtest.h>

namespace pw::game {
namespace {

TEST(FadeUpDownOnAwake, FadesUpThenAtOnceDown) {
    pw::test::TestWorld t;
    Object* o = t.Make("Whoosh");
    auto* source = o->Add<AudioSource>();
    source->Volume = 0.0f;
    auto* fade = o->Add<FadeUpDownOnAwake>();
    fade->fadeUpTime = 0.5f;
    fade->fadeDownTime = 1.0f;
    double peakAt = -1.0;
    float last = 0.0f;
    bool rising = true;
    for (int frame = 0; frame < 120; ++frame) {
        t.Step(1);
        float v = source->Volume;
        if (rising) {
            ASSERT_GE(v, last) << "at " << t.Now();
            // The exact comparison requires the fade to land on 1 and not just near it. If it
            // never does, peakAt stays at -1 and the check after the loop fails.
            if (v == 1.0f) {
                rising = false;
                peakAt = t.Now();
            }
        } else {
            ASSERT_LE(v, last) << "at " << t.Now();
        }
        last = v;
    }
    EXPECT_NEAR(peakAt, 0.5, 0.05);
    EXPECT_FLOAT_EQ(source->Volume, 0.0f);
}

TEST(FadeUpDownOnAwake, WithoutASourceItIsReported) {
    pw::test::TestWorld t;
    t.Make("Whoosh")->Add<FadeUpDownOnAwake>();
    t.Step(2);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, "FadeUpDownOnAwake on 'Whoosh': the object has no AudioSource"));
}

} // namespace
} // namespace pw::game
