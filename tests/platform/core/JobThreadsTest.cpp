/*
 * Checks a queue of jobs served by threads: the order on one thread, the finishing of waiting jobs
 * on destruction, and the limit on the queue's length. Jobs that wait on a shared future let a
 * test decide what is still unfinished when it makes its check. Plain variables written by jobs
 * are read only after WaitIdle or the destructor.
 */
#include "platform/core/JobThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace pw {
namespace {

TEST(JobThreads, OneThreadRunsTheJobsInOrderAndLetsEachGoBeforeTheNext) {
    std::vector<int> ran;
    std::weak_ptr<int> held;
    bool goneBeforeNext = false;
    {
        JobThreads threads(1);
        auto token = std::make_shared<int>(7);
        held = token;
        threads.Post([&ran, token] { ran.push_back(*token); });
        // Leaves the first job as the token's only owner, so held expires when that job is
        // destroyed, not merely when it has run.
        token.reset();
        threads.Post([&] {
            goneBeforeNext = held.expired();
            ran.push_back(2);
        });
        for (int i = 3; i <= 5; ++i) {
            threads.Post([&ran, i] { ran.push_back(i); });
        }
        threads.WaitIdle();
        EXPECT_EQ(ran, (std::vector<int>{7, 2, 3, 4, 5}));
    }
    EXPECT_TRUE(goneBeforeNext);
}

TEST(JobThreads, TheDestructorRunsTheJobsStillWaiting) {
    std::atomic<int> ran{0};
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    {
        JobThreads threads(2);
        for (int i = 0; i < 20; ++i) {
            threads.Post([&ran, gate] {
                gate.wait();
                ++ran;
            });
        }
        // Must come before the block ends, or the destructor would wait for jobs that never
        // finish.
        open.set_value();
    }
    EXPECT_EQ(ran.load(), 20);
}

TEST(JobThreads, PostWaitsWhileTheQueueIsFull) {
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::promise<void> started;
    JobThreads threads(1, 1);
    threads.Post([&started, gate] {
        started.set_value();
        gate.wait();
    });
    started.get_future().wait(); // the thread holds the first job
    threads.Post([] {});         // waits in the queue
    auto third = std::async(std::launch::async, [&threads] { threads.Post([] {}); });
    // One job runs and one fills the queue of length 1, so the third Post cannot return until the
    // gate opens.
    EXPECT_EQ(third.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    open.set_value();
    third.wait();
    threads.WaitIdle();
}

} // namespace
} // namespace pw
