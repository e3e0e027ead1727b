// The demo's scenes loaded and left again and again in one process: nothing piles up.
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/Texture.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/SoundEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pw {
namespace {

struct Counts {
    std::size_t Objects = 0;
    std::size_t Routines = 0;
    int Voices = 0;
    bool operator==(const Counts&) const = default;
};

// The second number in statm is the resident page count, and the factor takes pages of 4 kB: 1000
// pages give 4000. If the file cannot be read the result is 0.
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

TEST(Soak, LoadingTheChaptersAgainAndAgainLeavesNoObjectsRoutinesOrVoicesBehind) {
    constexpr int cycles = 60;
    WorldOptions options;
    options.ContentDir = PW_SOURCE_DIR "/content";
    options.FixedFrameTime = 1.0 / 60.0;
    World world(options);
    ASSERT_TRUE(world.LoadProject());
    SoundEngine& sound = world.Get<SoundEngine>();
    const char* scenes[] = {"Chapter1", "Chapter2", "Chapter2b"};
    Counts tenth;
    long tenthMemory = 0;
    Counts last;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (const char* name : scenes) {
            ASSERT_NE(world.Scenes().LoadNow(name, LoadMode::Single), nullptr) << name;
            // Twenty frames of 1/60 second give each scene a third of a second to start its
            // routines and sounds.
            world.RunFrames(20);
        }
        // Taken after the last scene of a cycle, so the snapshots compare the same scene at the
        // same age.
        last = {world.AllObjects(true).size(), world.Routines().Count(), sound.PlayingVoiceCount()};
        // Cycles count from 0, so 9 is the tenth. Whatever the first ten load once and keep is not
        // taken for growth.
        if (cycle == 9) {
            tenth = last;
            tenthMemory = ResidentKilobytes();
        }
    }
    EXPECT_EQ(last.Objects, tenth.Objects);
    EXPECT_EQ(last.Routines, tenth.Routines);
    EXPECT_LE(last.Voices, tenth.Voices + 4); // sounds of the last frames may still ring
    // The growth is only recorded and printed, not checked, and it can be negative.
    long growth = ResidentKilobytes() - tenthMemory;
    RecordProperty("objects", static_cast<int>(last.Objects));
    RecordProperty("residentGrowthKb", static_cast<int>(growth));
    std::printf(
        "soak: %d cycles, %zu objects, %zu routines, resident memory %ld kB, %+ld kB since the tenth\n",
        cycles, last.Objects, last.Routines, ResidentKilobytes(), growth);
}

// The peak resident memory of the process so far, from /proc/self/status.
long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

struct Live {
    std::size_t Objects = 0;
    std::size_t Routines = 0;
    long Textures = 0;
    long Clips = 0;
    int Voices = 0;
    bool operator==(const Live&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Live& l) {
    return out << l.Objects << " objects, " << l.Routines << " routines, " << l.Textures << " textures, "
               << l.Clips << " clips, " << l.Voices << " voices";
}

// Every scene of the build list loaded in turn and played for a second, a round at a time; after
// every round the live objects, routines, textures, clips and sounding voices are those of the
// first. PW_SOAK_ROUNDS sets the rounds (the long run takes 100: see docs/reliability.md).
TEST(Soak, EveryScenePlayedRoundAfterRoundLeavesTheSameLiveObjectsTexturesSoundsAndRoutines) {
    int rounds = 3;
    if (const char* env = std::getenv("PW_SOAK_ROUNDS")) {
        rounds = std::max(2, std::atoi(env));
    }
    WorldOptions options;
    options.ContentDir = PW_SOURCE_DIR "/content";
    options.FixedFrameTime = 1.0 / 60.0;
    World world(options);
    ASSERT_TRUE(world.LoadProject());
    const std::vector<std::string> scenes = world.Scenes().BuildList();
    ASSERT_GE(scenes.size(), 10u);
    SoundEngine& sound = world.Get<SoundEngine>();
    auto live = [&] {
        return Live{world.AllObjects(true).size(), world.Routines().Count(), Texture::LiveCount(),
                    AudioClip::LiveCount(), sound.PlayingVoiceCount()};
    };
    // Each scene for a second; then every scene is closed (an empty one of the soak's own stays
    // active for two frames), so that what a round leaves is counted with no chapter open.
    auto round = [&] {
        for (const std::string& name : scenes) {
            EXPECT_NE(world.Scenes().LoadNow(name, LoadMode::Single), nullptr) << name;
            world.RunFrames(60);
        }
        Scene* between = world.Scenes().Create("Between");
        world.Scenes().SetActive(between);
        for (Scene* scene : world.Scenes().Loaded()) {
            if (scene != between && scene != world.Scenes().Survivors()) {
                world.Scenes().Unload(scene);
            }
        }
        world.RunFrames(2);
        world.Scenes().Unload(between);
    };
    round();
    const Live first = live();
    long tenthPeak = 0;
    for (int r = 2; r <= rounds; ++r) {
        round();
        EXPECT_EQ(live(), first) << "after round " << r;
        if (r == std::min(10, rounds)) {
            tenthPeak = PeakKilobytes();
        }
        if (HasFailure()) {
            break;
        }
    }
    const long peak = PeakKilobytes();
    RecordProperty("peakKb", static_cast<int>(peak));
    std::printf("soak: %d rounds of %zu scenes, %s; peak memory %ld kB, %+ld kB since round %d\n", rounds,
                scenes.size(), (std::ostringstream() << first).str().c_str(), peak, peak - tenthPeak,
                std::min(10, rounds));
}

} // namespace
} // namespace pw
