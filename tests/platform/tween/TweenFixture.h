#pragma once

#include "platform/tween/Tweens.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace pw::test {

// A world with frames of 1/16 s, so that tween times add up exactly, and a plain float to tween.
class TweenFixture : public ::testing::Test {
protected:
    static WorldOptions Options() {
        WorldOptions options = TestWorld::DefaultOptions();
        options.FixedFrameTime = 1.0 / 16.0;
        return options;
    }

    TestWorld T{Options()};
    Tweens& Service = T.TheWorld.Get<Tweens>();
    float Value = 0.0f;
    int Completions = 0;

    // A linear tween of Value from 0 to 10 over duration seconds, on target.
    Tween& Linear(TweenTarget target, float duration = 1.0f) {
        return Service
            .FromTo<float>(
                target, [this](float v) { Value = v; }, 0.0f, 10.0f, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++Completions; });
    }
    void Seconds(double seconds) { T.Step(static_cast<int>(std::lround(seconds * 16.0))); }
};

} // namespace pw::test
