#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pw {

// A few threads that run posted jobs in the order they were posted. The threads start with the
// first job, so an owner that never posts costs nothing. At most maxQueued jobs wait for a
// thread (Post blocks beyond that; 0: no bound), so what the jobs hold stays bounded. A job is
// destroyed as soon as it has run, before its thread takes the next one. The destructor runs
// the jobs still waiting, then stops the threads. Where the build has no threads (the browser
// build without shared memory), Post runs the job before it returns.
class JobThreads {
public:
    // False in a build without threads: work meant for another thread is done in place.
    static constexpr bool Available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        return false;
#else
        return true;
#endif
    }

    explicit JobThreads(int threads, std::size_t maxQueued = 0);
    ~JobThreads();
    JobThreads(const JobThreads&) = delete;
    JobThreads& operator=(const JobThreads&) = delete;

    void Post(std::function<void()> job);
    // Returns once every job posted so far has run.
    void WaitIdle();

private:
    void Loop();

    std::mutex _mutex;
    std::condition_variable _wake;     // a job was posted, or the threads stop
    std::condition_variable _progress; // a job was taken or has run
    std::deque<std::function<void()>> _queue;
    int _threadCount;
    std::size_t _maxQueued;
    int _busy = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace pw
