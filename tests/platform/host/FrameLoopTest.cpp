/*
 * Runs RunFrameLoop with small lambdas in place of a game and counts the calls. The loop takes
 * three callbacks: a frame that returns whether to go on, an end and a pace.
 */
#include "platform/host/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

TEST(FrameLoop, PlaysFramesUntilOneSaysStopThenFinishesOnce) {
    std::vector<std::string> calls;
    int frames = 0;
    RunFrameLoop({[&] {
                      calls.push_back("frame");
                      // Returns true for 1 and 2 and false for 3, so the frame that says stop has
                      // still been played.
                      return ++frames < 3;
                  },
                  [&] { calls.push_back("done"); }, [] { return 0; }});
    EXPECT_EQ(calls, (std::vector<std::string>{"frame", "frame", "frame", "done"}));
}

TEST(FrameLoop, AsksThePaceAfterEachFrameThatGoesOn) {
    int frames = 0;
    int asked = 0;
    // A rate of 0 waits for nothing, so the test takes no time.
    RunFrameLoop({[&] { return ++frames < 4; }, nullptr,
                  [&] {
                      ++asked;
                      return 0;
                  }});
    EXPECT_EQ(frames, 4);
    // Four frames but three questions: the last frame ends the loop, so there is nothing left to
    // wait for.
    EXPECT_EQ(asked, 3);
}

TEST(FrameLoop, RunsWithoutAPaceOrAnEnd) {
    int frames = 0;
    // The end and the pace may both be null; the frame callback alone is enough.
    RunFrameLoop({[&] { return ++frames < 2; }, nullptr, nullptr});
    EXPECT_EQ(frames, 2);
}

} // namespace
} // namespace pw
