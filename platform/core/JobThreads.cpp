/*
 * Runs posted jobs on worker threads that share one locked queue, where the build has threads.
 * Post starts them on first use and adds a job; Loop takes jobs out and runs them outside the
 * lock. Two conditions carry the news: _wake to the threads, _progress to callers blocked in Post
 * or WaitIdle.
 */
#include "platform/core/JobThreads.h"

#include <algorithm>

namespace pw {

JobThreads::JobThreads(int threads, std::size_t maxQueued)
    : _threadCount(std::max(threads, 1)), _maxQueued(maxQueued) {}

JobThreads::~JobThreads() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& t : _threads) {
        t.join(); // the threads empty the queue before they stop
    }
}

void JobThreads::Post(std::function<void()> job) {
    if constexpr (!Available()) {
        job();
        return;
    }
    std::unique_lock lock(_mutex);
    if (_threads.empty()) {
        for (int i = 0; i < _threadCount; ++i) {
            _threads.emplace_back([this] { Loop(); });
        }
    }
    if (_maxQueued > 0) {
        // Running jobs do not count: with a bound of 2 and two jobs queued, Post blocks until a
        // thread takes one.
        _progress.wait(lock, [this] { return _queue.size() < _maxQueued; });
    }
    _queue.push_back(std::move(job));
    _wake.notify_one();
}

void JobThreads::WaitIdle() {
    std::unique_lock lock(_mutex);
    _progress.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

void JobThreads::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) {
                return; // stopping, and nothing is left
            }
            job = std::move(_queue.front());
            _queue.pop_front();
            // Raised under the same lock as the pop, or WaitIdle could see an empty queue and
            // return before this job has run.
            ++_busy;
        }
        _progress.notify_all();
        job();
        job = nullptr; // what the job holds goes before the next one is waited for
        {
            std::lock_guard lock(_mutex);
            --_busy;
        }
        _progress.notify_all();
    }
}

} // namespace pw
