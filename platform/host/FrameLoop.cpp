#include "platform/host/FrameLoop.h"

#include <chrono>
#include <memory>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace pw {

#ifdef __EMSCRIPTEN__

namespace {

void BrowserFrame(void* data) {
    auto* loop = static_cast<FrameLoop*>(data);
    if (loop->Frame()) {
        return;
    }
    emscripten_cancel_main_loop();
    if (loop->Done) {
        loop->Done();
    }
    delete loop;
}

} // namespace

void RunFrameLoop(FrameLoop loop) {
    // 0 frames a second: the browser's own pace (requestAnimationFrame). No simulated infinite
    // loop: the call returns, so the caller's set-up stays alive as long as it owns it.
    bool unpaced = loop.PaceRate && loop.PaceRate() <= 0;
    emscripten_set_main_loop_arg(BrowserFrame, new FrameLoop(std::move(loop)), 0, 0);
    if (unpaced) {
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    }
}

#else

void RunFrameLoop(FrameLoop loop) {
    auto frameStart = std::chrono::steady_clock::now();
    while (loop.Frame()) {
        int rate = loop.PaceRate ? loop.PaceRate() : 0;
        if (rate <= 0) {
            continue;
        }
        frameStart += std::chrono::microseconds(1000000 / rate);
        auto now = std::chrono::steady_clock::now();
        if (frameStart > now) {
            std::this_thread::sleep_until(frameStart);
        } else {
            frameStart = now;
        }
    }
    if (loop.Done) {
        loop.Done();
    }
}

#endif

} // namespace pw
