/*
 * Drives a whole test world with its sound engine and checks the result from the mixed samples,
 * the audio clock, the voice count and the log. Without a sound device the mixing happens inside
 * Step, where one step at 48000 Hz mixes 800 frames, a sixtieth of a second. With an SDL device
 * the device's own thread mixes and moves the clock, so that test waits in real time instead of
 * stepping. Sample checks add an offset to the clock frame noted just before the step that mixes
 * the sound.
 */
#include "SoundTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace pw {
namespace {

using test::ConstantClip;
using test::Kept;
using test::OneGroupMixer;
using test::SoundRig;

TEST(SoundEngine, TheAudioClockAdvancesByTheFramesMixedInUnscaledTime) {
    SoundRig rig;
    rig.T.Step(60);
    EXPECT_EQ(rig.Engine.MixedFrames(), 48000);
    EXPECT_DOUBLE_EQ(rig.Engine.AudioTime(), 1.0);
    // With game time stopped, 30 more steps still mix 24000 frames, so the clock reaches 72000
    // frames, and the capture holds two floats for each of them.
    rig.T.TheWorld.GetTime().TimeScale = 0.0;
    rig.T.Step(30);
    EXPECT_DOUBLE_EQ(rig.Engine.AudioTime(), 1.5);
    EXPECT_EQ(rig.Engine.Captured().size(), 2u * 72000u);
}

TEST(SoundEngine, TheClockKeepsItsTimeWhenTheRateChanges) {
    SoundRig rig;
    rig.T.Step(30);
    ASSERT_TRUE(rig.Engine.OpenNullDevice(44100));
    EXPECT_DOUBLE_EQ(rig.Engine.AudioTime(), 0.5);
    rig.T.Step(30);
    // The frame count is carried over into the new rate: the first half second becomes 22050
    // frames, and 30 steps at 44100 Hz add 22050 more. Keeping the old 24000 would give 46050 here
    // and make the clock jump.
    EXPECT_EQ(rig.Engine.MixedFrames(), 44100);
}

TEST(SoundEngine, TheListenerVolumeScalesEverything) {
    struct Case {
        float Volume, Gain;
    } cases[] = {{1, 1}, {0.5f, 0.5f}, {1.5f, 1}, {-1, 0}};
    for (const Case& c : cases) {
        SoundRig rig;
        auto mixer = OneGroupMixer("Panels", "panelsvol", MixerParameterKind::Volume);
        AudioSource* grouped = rig.Source(ConstantClip(0.2f, 4800));
        grouped->OutputGroup = mixer->FindGroup("Panels");
        AudioSource* direct = rig.Source(ConstantClip(0.3f, 4800));
        direct->StereoPan = 1; // left: the grouped source only; right: both
        // A change glides over one block (512 frames), then holds.
        rig.Engine.SetListenerVolume(c.Volume);
        EXPECT_FLOAT_EQ(rig.Engine.ListenerVolume(), c.Gain);
        grouped->Play();
        direct->Play();
        std::int64_t start = rig.Now();
        rig.T.Step(1);
        // Frame 600 lies past the 512-frame glide and still inside the 800 frames of the step.
        // Volumes outside 0 to 1 are clamped, so 1.5 sounds like 1 and -1 is silent.
        EXPECT_NEAR(rig.At(start + 600, 0), Kept(0.2f) * c.Gain, 1e-6f) << c.Volume;
        EXPECT_NEAR(rig.At(start + 600, 1), (Kept(0.2f) + Kept(0.3f)) * c.Gain, 1e-6f) << c.Volume;
    }
}

TEST(SoundEngine, VoicesComeBackWhenTheirSoundsEnd) {
    SoundRig rig;
    AudioSource* s = rig.Source(nullptr);
    auto blip = ConstantClip(0.01f, 100);
    // 600 plays in all, far more than the 256 voices. Each clip lasts 100 frames and so ends
    // within its step; voices that were not given back would run out and log a warning.
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 10; ++i) {
            s->PlayOnce(blip);
        }
        rig.T.Step(1);
    }
    EXPECT_EQ(rig.T.Log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(rig.Engine.PlayingVoiceCount(), 0);
}

TEST(SoundEngine, WhenEveryVoiceIsBusyTheNextSoundIsDroppedWithOneWarning) {
    SoundRig rig;
    AudioSource* s = rig.Source(nullptr);
    auto longClip = ConstantClip(0.001f, 48000, 48000, "hum");
    // Two plays more than there are voices, so that two are refused and the single warning shows
    // it is not repeated for each.
    for (int i = 0; i < 258; ++i) {
        s->PlayOnce(longClip);
    }
    EXPECT_EQ(rig.Engine.PlayingVoiceCount(), 256);
    EXPECT_EQ(rig.T.Log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(
        rig.T.Log.Has(LogLevel::Warning, "SoundEngine: all 256 voices are busy; clip hum does not play"));
}

TEST(SoundEngine, WritesTheMixToAWavFile) {
    std::string path = test::MakeTempDir() + "/mix.wav";
    {
        SoundRig rig;
        ASSERT_TRUE(rig.Engine.SetOutputFile(path));
        rig.Source(ConstantClip(0.5f, 100))->Play();
        rig.T.Step(2);
        rig.Engine.Close();
    }
    std::string bytes = test::ReadFile(path);
    // A 44-byte header, then two steps of 800 frames, each frame two 16-bit samples.
    ASSERT_EQ(bytes.size(), 44u + 1600u * 4u);
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    auto s16 = [&](std::size_t frame, int channel) {
        std::size_t at = 44 + frame * 4 + static_cast<std::size_t>(channel) * 2;
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                         static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u32(40), 1600u * 4u);
    // 0.5 is 16384 of 32768. The mono clip sounds on both sides through its last frame, 99, and
    // frame 100 is silent.
    EXPECT_EQ(s16(0, 0), 16384);
    EXPECT_EQ(s16(99, 1), 16384);
    EXPECT_EQ(s16(100, 0), 0);
}

TEST(SoundEngine, AnUnwritableOutputFileIsReported) {
    SoundRig rig;
    EXPECT_FALSE(rig.Engine.SetOutputFile("/nonexistent-folder/mix.wav"));
    EXPECT_TRUE(rig.T.Log.Has(LogLevel::Error,
                              "SoundEngine: cannot write the sound output file /nonexistent-folder/mix.wav"));
}

// SDL picks its audio driver from this variable; each test sets it and puts it back.
class SdlDriver {
public:
    explicit SdlDriver(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        _had = old != nullptr;
        // Copied, because setenv may invalidate the pointer getenv returned. _had tells a variable
        // that was unset from one set to an empty string.
        _old = _had ? old : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~SdlDriver() {
        if (_had) {
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    bool _had;
    std::string _old;
};

TEST(SoundEngine, FallsBackToMixingWithoutADeviceWhenNoneOpens) {
    SdlDriver driver("no-such-driver");
    SoundRig rig;
    EXPECT_FALSE(rig.Engine.OpenSdlDevice());
    EXPECT_FALSE(rig.Engine.UsesSdlDevice());
    EXPECT_TRUE(rig.T.Log.HasContaining(LogLevel::Warning, "SoundEngine: no sound device ("));
    rig.T.Step(6);
    EXPECT_EQ(rig.Engine.MixedFrames(), 4800);
}

TEST(SoundEngine, TheSdlDeviceMixesOnItsOwnThread) {
    SdlDriver driver("dummy");
    SoundRig rig;
    if (!rig.Engine.OpenSdlDevice()) {
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    AudioSource* s = rig.Source(ConstantClip(0.5f, 2400));
    s->Play();
    ASSERT_TRUE(s->IsPlaying());
    // No frame runs: only the device's thread can finish the sound and move the audio clock on
    // (the clock counts a buffer once it was handed over, which may come after the sound's end).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((s->IsPlaying() || rig.Engine.AudioTime() <= 0.05) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The loop above also ends at its deadline, so these checks decide whether the sound really
    // finished. The clip's 2400 frames are 0.05 seconds.
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_GT(rig.Engine.AudioTime(), 0.05);
    rig.Engine.Close();
    EXPECT_FALSE(rig.Engine.UsesSdlDevice());
    // Once the device is closed its thread no longer moves the count, and a step mixes its 800
    // frames itself again.
    std::int64_t before = rig.Engine.MixedFrames();
    rig.T.Step(1);
    EXPECT_EQ(rig.Engine.MixedFrames(), before + 800);
}

} // namespace
} // namespace pw
