/*
 * Converts a screen point to a position on an image's picture in two steps: into the image's local
 * plane, then into a fraction of the area the picture really fills. The result is zeroed first, so
 * each false return leaves (0, 0).
 */
#include "game/minigames/scratch/ScratchCardUtility.h"

#include "platform/ui/Image.h"

namespace pw::game {

bool ScratchCardUtility::GetPositionOnImage01(const Image* uiImageObject, const Vec2& screenPosition,
                                              const Camera* cam, Vec2& ptLocationRelativeToImage01) {
    ptLocationRelativeToImage01 = Vec2(0.0f);
    UIRect* rect = uiImageObject != nullptr ? uiImageObject->Rect() : nullptr;
    Vec2 local{0.0f};
    if (rect == nullptr || !rect->ScreenPointToLocal(screenPosition, cam, local)) {
        return false;
    }
    RectArea r = rect->GetRect();
    if (r.Width <= 0.0f || r.Height <= 0.0f) {
        return false;
    }
    // Moves the origin from the rectangle's pivot to its lower-left corner.
    Vec2 p = local - Vec2(r.X, r.Y);
    Vec4 sprite = uiImageObject->Sprite ? uiImageObject->Sprite->PixelRect() : Vec4(0.0f);
    if (!uiImageObject->PreserveAspect || sprite.z <= 0.0f || sprite.w <= 0.0f) {
        ptLocationRelativeToImage01 = {p.x / r.Width, p.y / r.Height};
        return true;
    }
    // Compares height per width of sprite and rectangle to find the bands. A 100 x 200 sprite in a
    // 300 x 300 rectangle has s = 2 against ratio = 1, so it is drawn 150 wide; with the pivot at
    // 0.5 the left band is 75, p.x = 75 gives 0, and p.x = 0 gives -0.5.
    float s = sprite.w / sprite.z;
    float ratio = r.Height / r.Width;
    float drawnWidth = r.Width;
    float drawnHeight = r.Height;
    Vec2 offset{0.0f};
    if (s > ratio) {
        drawnWidth = r.Height / s;
        offset.x = (r.Width - drawnWidth) * rect->Pivot().x;
    } else {
        drawnHeight = r.Width * s;
        offset.y = (r.Height - drawnHeight) * rect->Pivot().y;
    }
    ptLocationRelativeToImage01 = {(p.x - offset.x) / drawnWidth, (p.y - offset.y) / drawnHeight};
    return true;
}

} // namespace pw::game
