#pragma once

#include <functional>

namespace pw {

// What drives the frames: the desktop calls Frame in a loop of its own; a browser page calls it
// once before each repaint, since a page that never returns to the browser shows nothing.
struct FrameLoop {
    // One frame; false ends the loop.
    std::function<bool()> Frame;
    // Called once, after the last frame.
    std::function<void()> Done;
    // Frames a second the desktop waits for between two frames; 0 (or unset): no wait. A page
    // is paced by the browser, to the display, unless this is set and gives 0 at the start:
    // then the page plays each frame as soon as the browser has handled what came in since the
    // last (a run that shows nothing need not wait for repaints).
    std::function<int()> PaceRate;
};

// On the desktop, returns after Done has run. In a browser, returns at once: the frames run
// after the caller has given control back to the page.
void RunFrameLoop(FrameLoop loop);

} // namespace pw
