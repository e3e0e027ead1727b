// The demo's scenes loaded and left again and again in one process: nothing piles up.
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/sound/SoundEngine.h"

#include <gtest/gtest.h>

#include <fstream>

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

} // namespace
} // namespace pw
