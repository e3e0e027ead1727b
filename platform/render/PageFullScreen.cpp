#include "platform/render/PageFullScreen.h"

#ifdef __EMSCRIPTEN__

#include "platform/core/Log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

namespace pw {

namespace {

// When the request not yet granted was made (emscripten_get_now's milliseconds), or below 0.
double g_askedAt = -1.0;
// Long enough for the release of the key that asked, short enough that the player does not
// find the page going full screen at a later, unrelated tap.
constexpr double RequestWaitMs = 1000.0;

} // namespace

bool PageFullScreen::Request() {
    // Within the activation of the player's input the browser takes the request now; a request
    // from the frame after the input would otherwise wait for the next key or tap.
    int now = EM_ASM_INT({
        var canvas = Module.canvas;
        if (!canvas || !canvas.requestFullscreen || !navigator.userActivation ||
            !navigator.userActivation.isActive) {
            return 0;
        }
        canvas.requestFullscreen().catch(function(){});
        return 1;
    });
    if (now == 0) {
        EmscriptenFullscreenStrategy strategy{};
        // The canvas keeps its drawing size; the browser letterboxes it on the screen.
        strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_DEFAULT;
        strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
        strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
        EMSCRIPTEN_RESULT result = emscripten_request_fullscreen_strategy("#canvas", EM_TRUE, &strategy);
        if (result != EMSCRIPTEN_RESULT_SUCCESS && result != EMSCRIPTEN_RESULT_DEFERRED) {
            Log::Warning("Renderer: this browser offers the page no full screen (" + std::to_string(result) +
                         ")");
            return false;
        }
    }
    g_askedAt = emscripten_get_now();
    return true;
}

void PageFullScreen::Leave() {
    g_askedAt = -1.0;
    // Also takes back a request still waiting for the next key or tap.
    emscripten_exit_fullscreen();
}

PageFullScreen::State PageFullScreen::Current() {
    if (EM_ASM_INT({ return document.fullscreenElement ? 1 : 0; }) != 0) {
        g_askedAt = -1.0;
        return State::On;
    }
    if (g_askedAt < 0.0) {
        return State::Off;
    }
    if (emscripten_get_now() - g_askedAt < RequestWaitMs) {
        return State::Asked;
    }
    Leave();
    Log::Info("Renderer: the browser did not grant full screen");
    return State::Off;
}

} // namespace pw

#endif
