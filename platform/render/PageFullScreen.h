#pragma once

namespace pw {

// The browser's full-screen API for the page's canvas. A browser grants full screen only while
// it handles the player's key or tap (or within the moment of activation such an input gives
// the page), so a request is made at once where the page has that activation and otherwise
// waits for the browser's handling of the next key or tap, which for a key is its release. A
// request the browser has not granted within a second is dropped, so that it cannot come true
// later, at a tap meant for something else. Only the browser build has a page.
class PageFullScreen {
public:
    enum class State { Off, Asked, On };

    // False when the page has no full-screen API (logged).
    static bool Request();
    // Leaves full screen and drops a request still waiting.
    static void Leave();
    // Where the page is now: Asked while a request waits for the browser; a request left
    // waiting too long is dropped here and the page counts as Off.
    static State Current();
};

} // namespace pw
