#pragma once

namespace pw {

// One mode the screen can be put in: a size in pixels and the display's refresh rate.
struct Resolution {
    int Width = 0;
    int Height = 0;
    int RefreshRate = 60; // Hz
};

} // namespace pw
