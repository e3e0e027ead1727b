#pragma once

#include "platform/core/Math.h"

namespace pw {
class Camera;
class Image;
} // namespace pw

namespace pw::game {

class ScratchCardUtility {
public:
    // Where a screen point (pixels, origin top-left) falls on the picture an image shows, 0..1
    // from its lower-left corner. An image that keeps its sprite's aspect draws the picture
    // letter-boxed inside its rectangle: a point in the bands maps outside 0..1 and still counts.
    // cam is used for a world-space canvas (nullptr: the main camera). False, with the result
    // (0, 0), when the point cannot be mapped onto the image's plane.
    static bool GetPositionOnImage01(const Image* uiImageObject, const Vec2& screenPosition,
                                     const Camera* cam, Vec2& ptLocationRelativeToImage01);
};

} // namespace pw::game
