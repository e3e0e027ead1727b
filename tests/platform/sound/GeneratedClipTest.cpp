/*
 * Builds clips from parts, in code or from JSON, and checks the generated samples directly,
 * without playing them. Make fills in a clip and generates it from parts that PartOf leaves
 * without attack or release; RisingZeroCrossings and Peak then turn samples into a frequency and a
 * level to compare. The later tests load clips through a test world's assets, where a bad part
 * must be left out with a logged reason.
 */
#include "SoundTestKit.h"

#include "platform/sound/GeneratedClip.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// A sine rises through zero once a cycle, so the count over a time span gives its frequency. A
// sample of exactly zero is counted once: -0.1, 0, 0.2 is one crossing. Silence counts none, and
// the caller must keep to within s.size().
int RisingZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        n += s[i - 1] < 0.0f && s[i] >= 0.0f ? 1 : 0;
    }
    return n;
}

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) {
        p = std::max(p, std::abs(v));
    }
    return p;
}

std::shared_ptr<GeneratedClip> Make(std::vector<GeneratedClip::Part> parts, float seconds = 0.0f) {
    auto clip = std::make_shared<GeneratedClip>();
    clip->Parts = std::move(parts);
    clip->Seconds = seconds;
    // Has to come after the fields are set, since the samples are made from them. With Seconds at
    // 0 the length follows the end of the last part.
    clip->Generate();
    return clip;
}

GeneratedClip::Part PartOf(GeneratedClip::PartKind kind, float duration) {
    GeneratedClip::Part p;
    p.Kind = kind;
    p.Duration = duration;
    p.Attack = 0.0f;
    p.Release = 0.0f;
    return p;
}

TEST(GeneratedClip, AToneHasItsFrequencyDurationAndVolume) {
    GeneratedClip::Part tone = PartOf(GeneratedClip::PartKind::Tone, 0.5f);
    tone.Frequency = 1000.0f;
    tone.Volume = 0.3f;
    tone.Start = 0.25f;
    auto clip = Make({tone});
    // 0.25 s of silence and 0.5 s of tone make 0.75 * 48000 = 36000 frames, with the tone from
    // frame 12000. Half a second at 1000 Hz is 500 cycles, give or take one at the edges.
    EXPECT_EQ(clip->Frames(), 36000);
    EXPECT_EQ(clip->Samples()[12000 - 1], 0.0f) << "silent before its start";
    EXPECT_NEAR(RisingZeroCrossings(clip->Samples(), 12000, 36000), 500, 1);
    EXPECT_NEAR(Peak(clip->Samples()), 0.3f, 1e-3f);
}

TEST(GeneratedClip, AChirpGlidesFromOneFrequencyToTheOther) {
    GeneratedClip::Part chirp = PartOf(GeneratedClip::PartKind::Chirp, 1.0f);
    chirp.Frequency = 2000.0f;
    chirp.EndFrequency = 500.0f;
    auto clip = Make({chirp});
    // Each window is 2400 frames, or 0.05 s: 2000 Hz gives about 100 crossings and 500 Hz about
    // 25. The tolerance allows for the glide inside the window.
    int early = RisingZeroCrossings(clip->Samples(), 0, 2400);
    int late = RisingZeroCrossings(clip->Samples(), 45600, 48000);
    EXPECT_NEAR(early, 100, 5);
    EXPECT_NEAR(late, 25, 3);
}

TEST(GeneratedClip, NoiseDependsOnlyOnItsSeedAndTheCutoffDarkensIt) {
    GeneratedClip::Part noise = PartOf(GeneratedClip::PartKind::Noise, 0.2f);
    auto a = Make({noise});
    auto b = Make({noise});
    EXPECT_EQ(a->Samples(), b->Samples());
    noise.Seed = 2;
    EXPECT_NE(Make({noise})->Samples(), a->Samples());
    noise.Cutoff = 500.0f;
    auto dark = Make({noise});
    auto roughness = [](const std::vector<float>& s) {
        double sum = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            sum += std::abs(s[i] - s[i - 1]);
        }
        return sum;
    };
    EXPECT_LT(roughness(dark->Samples()), 0.2 * roughness(a->Samples()));
    // The cutoff smooths the noise but must not cost level: the peak is still 0.5.
    EXPECT_NEAR(Peak(dark->Samples()), 0.5f, 1e-4f);
}

TEST(GeneratedClip, ABabbleLoopStartsAndEndsInSilence) {
    GeneratedClip::Part babble = PartOf(GeneratedClip::PartKind::Babble, 2.0f);
    babble.Wave = GeneratedClip::Waveform::Saw;
    babble.Frequency = 220.0f;
    // At this rate a syllable takes 48000 / 5 = 9600 frames, and 2 s hold ten. Its closing pause
    // is 2400 frames, so the 1500 checked at the end lie inside it.
    babble.SyllableRate = 5.0f;
    auto clip = Make({babble}, 2.0f);
    const std::vector<float>& s = clip->Samples();
    ASSERT_EQ(s.size(), 96000u);
    EXPECT_NEAR(Peak(s), 0.5f, 1e-4f);
    // The last quarter of each syllable is a pause: the seam of the loop falls in one.
    EXPECT_LT(Peak(std::vector<float>(s.end() - 1500, s.end())), 0.01f);
    EXPECT_LT(std::abs(s.front()), 1e-6f);
    // Ten syllables, each with sound in its first half.
    for (int k = 0; k < 10; ++k) {
        auto begin = s.begin() + k * 9600;
        EXPECT_GT(Peak(std::vector<float>(begin, begin + 4800)), 0.05f) << "syllable " << k;
    }
}

TEST(GeneratedClip, LoadsFromDataAndLeavesOutABadPart) {
    test::TestWorld t;
    test::WriteFile(t.TheWorld.Assets().FullPath("sounds/voice.json"), R"({"type": "GeneratedClip",
        "Name": "sfx_girlTalk", "Parts": [
          {"Kind": "Tone", "Frequency": 300, "Duration": 0.1},
          {"Kind": "Noise", "Duration": 0}]})");
    test::WriteFile(
        t.TheWorld.Assets().FullPath("sounds/sfx_pageTurn.json"),
        R"({"type": "GeneratedClip", "Rate": 24000, "Parts": [{"Kind": "Noise", "Duration": 0.5}]})");
    auto voice = t.TheWorld.Assets().Load<AudioClip>("sounds/voice.json");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->Name(), "sfx_girlTalk");
    EXPECT_EQ(voice->Frames(), 4800);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error,
                          "sounds/voice.json: Parts[1]: Duration must be above 0; the part is left out"));
    auto page = t.TheWorld.Assets().Load<AudioClip>("sounds/sfx_pageTurn.json");
    ASSERT_NE(page, nullptr);
    // Without a Name in the data, the clip is called after its file.
    EXPECT_EQ(page->Name(), "sfx_pageTurn");
    EXPECT_EQ(page->SampleRate(), 24000);
    EXPECT_EQ(page->Frames(), 12000);
}

// Values from a mutated file: each is refused with its reason, the rest of the clip is made.
TEST(GeneratedClip, HugeOrNonFiniteValuesAreRefusedWithAReason) {
    struct Case {
        const char* Part;
        const char* Error;
    };
    // The bad part comes second, after a good tone of 0.1 s, so the clip must keep that tone's
    // 4800 frames. These numbers are finite and fit a float, so a test for infinity alone would
    // let them through.
    const Case cases[] = {
        {R"({"Kind": "Tone", "Duration": 1e30})", "Parts[1]: Start and Duration must end within 600 seconds"},
        {R"({"Kind": "Tone", "Start": 3e38, "Duration": 0.1})",
         "Parts[1]: Start and Duration must end within 600 seconds"},
        {R"({"Kind": "Babble", "Duration": 0.5, "SyllableRate": 3e38})",
         "Parts[1]: SyllableRate must be above 0 and at most 100"},
        {R"({"Kind": "Tone", "Duration": 0.1, "Frequency": 1e38})",
         "Parts[1]: frequencies must be above 0 and at most 96000 Hz"},
        {R"({"Kind": "Babble", "Duration": 0.5, "PitchSpread": 1e30})",
         "Parts[1]: Volume, Attack, Release, Cutoff and PitchSpread must be numbers in range"},
    };
    for (const Case& c : cases) {
        test::TestWorld t;
        test::WriteFile(
            t.TheWorld.Assets().FullPath("sounds/x.json"),
            std::string(R"({"type": "GeneratedClip", "Parts": [{"Kind": "Tone", "Duration": 0.1}, )") +
                c.Part + "]}");
        auto clip = t.TheWorld.Assets().Load<AudioClip>("sounds/x.json");
        ASSERT_NE(clip, nullptr) << c.Part;
        EXPECT_EQ(clip->Frames(), 4800) << c.Part;
        EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, c.Error)) << c.Part;
    }
    auto huge = Make({PartOf(GeneratedClip::PartKind::Tone, 0.1f)}, 1e30f);
    EXPECT_EQ(huge->Frames(), 4800); // ends with its last part
}

} // namespace
} // namespace pw
