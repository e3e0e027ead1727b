#pragma once

#include "platform/core/World.h"

namespace pw {

// The screen's size in pixels, kept below the packages so that the display that sets it and the
// input that maps the pointer into it agree without knowing each other. The display writes it
// whenever its size changes (and again before each drawn frame); input reads it and may set it
// for a run with nothing drawn. 1280 x 720 until someone sets it.
class ScreenSize : public Service {
public:
    static constexpr int ServicePriority = 1040;
    explicit ScreenSize(World&) {}

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Sizes that are not positive are the caller's to refuse; they are ignored here.
    void Set(int width, int height) {
        if (width > 0 && height > 0) {
            _width = width;
            _height = height;
        }
    }

private:
    int _width = 1280;
    int _height = 720;
};

} // namespace pw
