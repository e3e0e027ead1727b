// Every screen of the demo has a sound bed of its own, heard with effects and ambience off, and
// the beds of the chapters sit within a few decibels of one another.
#include "e2e/DemoScene.h"

#include "platform/sound/AudioMixer.h"
#include "platform/sound/SoundEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace pw::e2e {
namespace {

// The level of what was mixed over a few seconds of the scene with effects, ambience and voices
// muted, in dBFS (RMS).
double BedLevel(const std::string& scene) {
    DemoScene demo(scene);
    auto mixer = demo.W().Assets().Load<AudioMixer>("mixers/Game.json");
    EXPECT_TRUE(mixer);
    SoundEngine& sound = demo.W().Get<SoundEngine>();
    sound.SetCapture(true);
    double sum = 0.0;
    std::size_t count = 0;
    for (int i = 0; i < 8; ++i) {
        for (const char* muted : {"effectsVolume", "ambienceVolume", "voicesVolume"}) {
            mixer->SetParameter(muted, -80.0f);
        }
        demo.T.StepSeconds(0.5);
    }
    for (float v : sound.Captured()) {
        sum += static_cast<double>(v) * v;
        ++count;
    }
    const double rms = count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

TEST(SoundBed, EveryScreenAndChapterHasItsOwnBedAtAnEvenLevel) {
    std::map<std::string, double> levels;
    for (const char* scene :
         {"StartScreen", "LanguageSelection", "Menu", "Chapter1", "Chapter2", "Chapter2b", "Chapter3",
          "Chapter4", "Chapter5", "Chapter6", "Chapter7", "Chapter7b", "Chapter8", "Chapter9"}) {
        levels[scene] = BedLevel(scene);
        EXPECT_GT(levels[scene], -40.0) << scene << " is silent without its effects and ambience";
        EXPECT_LT(levels[scene], -14.0) << scene << " is too loud for the voices over it";
    }
    double low = 0.0;
    double high = -200.0;
    for (const auto& [scene, level] : levels) {
        if (scene.rfind("Chapter", 0) == 0) {
            low = std::min(low, level);
            high = std::max(high, level);
        }
    }
    EXPECT_LT(high - low, 8.0) << "the chapters' beds differ by " << high - low << " dB";
}

} // namespace
} // namespace pw::e2e
