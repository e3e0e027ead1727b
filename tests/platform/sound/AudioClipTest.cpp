/*
 * Checks how clips are built from WAV files and from samples made in code. MonoWav writes a
 * well-formed file, which tests load through the world's assets as it is or after damaging chosen
 * header bytes; other cases write raw bytes. A clip that cannot be made comes back null with an
 * error naming the full path or the clip, while a short file or overly loud samples still give a
 * clip, with a warning. Samples end up on 16-bit steps, so the expected floats are multiples of
 * 1/32768.
 */
#include "SoundTestKit.h"

#include <gtest/gtest.h>

#include <limits>

namespace pw {
namespace {

// A 16-bit PCM WAV file of the given mono samples at 22050 Hz.
std::string MonoWav(const std::vector<std::int16_t>& samples) {
    std::string out;
    // Writes the low bytes of v with the lowest first, the little-endian order that WAV uses.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        }
    };
    auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file. The whole header is 44 bytes, hence
    // 36 plus the sound: four samples give data = 8, a RIFF size of 44 and a file of 52 bytes.
    put(36 + data, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    // Bytes per second: 22050 frames of 2 bytes. It must change along with the rate, the channel
    // count or the sample width.
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(data, 4);
    for (std::int16_t s : samples) {
        put(static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

TEST(AudioClip, AWavFileLoadsAsFloatsNamedAfterTheFile) {
    test::TestWorld t;
    test::WriteFile(t.TheWorld.Assets().FullPath("sounds/sfx_doorBuzzer.wav"),
                    MonoWav({0, 16384, -16384, 32767}));
    auto clip = t.TheWorld.Assets().Load<AudioClip>("sounds/sfx_doorBuzzer.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "sfx_doorBuzzer");
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->Channels(), 1);
    // Mono, so four samples are four frames. Dividing by 32768 turns 16384 into 0.5 and leaves
    // 32767 just short of 1.
    ASSERT_EQ(clip->Frames(), 4);
    // 16-bit files keep every sample exactly.
    EXPECT_EQ(clip->Samples(), (std::vector<float>{0.0f, 0.5f, -0.5f, 32767.0f / 32768.0f}));
    EXPECT_TRUE(clip->IsNamed("sfx_doorBuzzer"));
    EXPECT_FALSE(clip->IsNamed("sfx_doorbuzzer"));
}

TEST(AudioClip, ABrokenWavFileIsReportedByName) {
    test::TestWorld t;
    std::string full = t.TheWorld.Assets().FullPath("sounds/broken.wav");
    // The RIFF and WAVE tags are right but no format chunk follows, so the failure comes later
    // than the header check tested further down. The reason in brackets is left open by matching
    // just the start of the message.
    test::WriteFile(full, "RIFF????WAVEjunk");
    EXPECT_EQ(t.TheWorld.Assets().Load<AudioClip>("sounds/broken.wav"), nullptr);
    EXPECT_TRUE(t.Log.HasContaining(LogLevel::Error, full + ": cannot read the WAV file ("));
}

TEST(AudioClip, AHeaderClaimingMoreSoundThanTheFileHoldsIsReportedAndNeverSizesABuffer) {
    struct Case {
        std::uint32_t Claimed; // 0: the file is cut by two samples instead
        const char* Warning;
    };
    const Case cases[] = {
        {0, ": the WAV header claims 8 bytes of sound but the file holds 4; the clip is cut short"},
        {0xE0000000u,
         ": the WAV header claims 3758096384 bytes of sound but the file holds 8; the clip is cut short"},
    };
    for (const Case& c : cases) {
        test::TestWorld t;
        std::string wav = MonoWav({0, 16384, -16384, 32767});
        if (c.Claimed == 0) {
            // Two samples of 2 bytes go, so the header still claims 8 bytes while 4 remain.
            wav.resize(wav.size() - 4);
        } else {
            for (int i = 0; i < 4; ++i) {
                // The size of the data chunk sits at offset 40, in the last four bytes of the
                // 44-byte header, lowest byte first.
                wav[40 + static_cast<std::size_t>(i)] = static_cast<char>((c.Claimed >> (8 * i)) & 0xff);
            }
        }
        std::string full = t.TheWorld.Assets().FullPath("sounds/cut.wav");
        test::WriteFile(full, wav);
        auto clip = t.TheWorld.Assets().Load<AudioClip>("sounds/cut.wav");
        EXPECT_TRUE(t.Log.Has(LogLevel::Warning, full + c.Warning)) << c.Claimed;
        ASSERT_NE(clip, nullptr) << c.Claimed;
        EXPECT_LE(clip->Frames(), 4) << c.Claimed;
    }
}

// Found by fuzzing: a stereo 8-bit file whose data chunk claims 0xb2aba440 bytes and holds five.
TEST(AudioClip, AWavFileWithoutWholeFramesOfSoundIsReported) {
    test::TestWorld t;
    std::string full = t.TheWorld.Assets().FullPath("sounds/empty.wav");
    // The length is passed because the bytes contain zeros; built from the bare literal, the
    // string would end at the first one.
    test::WriteFile(
        full,
        std::string(
            "\x52\x49\x46\x46\x64\x00\x00\x00\x57\x41\x56\x45\x66\x6d\x74\x20\x10\x00\x00\x00\x01\x00\x02\x00"
            "\x1f\x40\x00\x00\x3e\x80\x35\x00\x02\x00\x08\x00\x64\x61\x74\x61\x40\xa4\xab\xb2\xb9",
            45));
    EXPECT_EQ(t.TheWorld.Assets().Load<AudioClip>("sounds/empty.wav"), nullptr);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, full + ": the WAV file holds no sound"));
}

// Found by fuzzing: six channels of 8-bit sound, of which the file holds less than one frame.
TEST(AudioClip, AWavFileWhoseConvertedSoundIsEmptyIsReported) {
    test::TestWorld t;
    std::string full = t.TheWorld.Assets().FullPath("sounds/six.wav");
    test::WriteFile(
        full,
        std::string(
            "\x52\x49\x46\x46\x64\x00\x00\x00\x57\x41\x56\x45\x66\x6d\x74\x20\x10\x00\x00\x00\x01\x00\x06\x00"
            "\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x08\x00\x64\x61\x74\x61\x46\x4d\x54\x5b\x62\x69",
            46));
    EXPECT_EQ(t.TheWorld.Assets().Load<AudioClip>("sounds/six.wav"), nullptr);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, full + ": the WAV file holds no sound"));
}

// Found by fuzzing: a file without its RIFF header whose data chunk claims 4 GB.
TEST(AudioClip, AFileWithoutTheRiffHeaderIsRefusedBeforeDecoding) {
    test::TestWorld t;
    std::string full = t.TheWorld.Assets().FullPath("sounds/headless.wav");
    std::string wav = MonoWav({1, 2, 3, 4}).substr(8);
    // Dropping the first 8 bytes moved the data size from offset 40 to 32. The four bytes now read
    // 0xff00000a, a claim close to 4 GB.
    wav[32] = '\x0a';
    wav[33] = '\x00';
    wav[34] = '\x00';
    wav[35] = '\xff';
    test::WriteFile(full, wav);
    EXPECT_EQ(t.TheWorld.Assets().Load<AudioClip>("sounds/headless.wav"), nullptr);
    EXPECT_TRUE(t.Log.Has(LogLevel::Error, full + ": cannot read the WAV file (not a RIFF WAVE file)"));
}

TEST(AudioClip, SamplesFromCodeNeedOneOrTwoChannels) {
    test::LogCapture log;
    // Nine samples split evenly into three channels, so the refusal can come from the channel
    // count alone.
    EXPECT_EQ(AudioClip::FromSamples("wide", 48000, 3, std::vector<float>(9)), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "AudioClip wide: 3 channels; a clip has 1 or 2"));
    auto clip = AudioClip::FromSamples("pair", 48000, 2, std::vector<float>(9));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 4) << "a trailing half frame is dropped";
}

TEST(AudioClip, SamplesFromCodeKeepTheirNearest16BitStepAndPastFullScaleAreClippedWithAWarning) {
    test::LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.3 * 32768 = 9830.4 is kept as 9830. The largest 16-bit step is 32767, so both 1.5 and 1.0
    // end at 32767/32768, whereas -1.0 fits exactly. NaN becomes silence.
    auto clip = AudioClip::FromSamples("loud", 48000, 1,
                                       {0.25f, -1.0f, 1.0f / 32768.0f, 0.3f, 1.5f, -2.0f, nan, 1.0f});
    ASSERT_NE(clip, nullptr);
    const std::vector<float> kept = clip->Samples();
    const std::vector<float> expected = {
        0.25f, -1.0f, 1.0f / 32768.0f,    9830.0f / 32768.0f, 32767.0f / 32768.0f,
        -1.0f, 0.0f,  32767.0f / 32768.0f};
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioClip loud: 3 samples past full scale (-1..1) are clipped"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    AudioClip::FromSamples("quiet", 48000, 1, {0.5f, -0.5f});
    // Samples within full scale add no warning, so the count stays at the one from the loud clip.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

} // namespace
} // namespace pw
