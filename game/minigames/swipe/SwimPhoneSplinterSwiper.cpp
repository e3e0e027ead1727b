/*
 * Runs an endless decoration as a chain of tweens: each step punches the stamp, slides one picture
 * left, and lets the end of that slide start the next step. The shared counter holds the index of
 * the picture to slide and falls by one per step. When it reaches 0, the pictures return to their
 * origin and the pass restarts.
 */
#include "game/minigames/swipe/SwimPhoneSplinterSwiper.h"

#include "platform/core/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

PW_COMPONENT(SwimPhoneSplinterSwiper, Component)

void SwimPhoneSplinterSwiper::Describe(TypeBuilder<SwimPhoneSplinterSwiper>& t) {
    t.Field("ProfilesImg", &SwimPhoneSplinterSwiper::ProfilesImg)
        .Field("DeniedImg", &SwimPhoneSplinterSwiper::DeniedImg);
}

void SwimPhoneSplinterSwiper::OnFirstFrame() {
    // With two or more images, the counter starts at 1 or higher, so NextStep has a valid index
    // above 0.
    if (ProfilesImg.size() < 2) {
        Log::Warning("SwimPhoneSplinterSwiper on '" + GetObject().Path() +
                     "': ProfilesImg holds fewer than two images; nothing to slide");
        return;
    }
    counter = static_cast<int>(ProfilesImg.size()) - 1;
    NextStep();
}

void SwimPhoneSplinterSwiper::NextStep() {
    // With three images the steps slide 2, then 1; the next step finds 0, resets all positions and
    // slides 2 again.
    if (counter == 0) {
        counter = static_cast<int>(ProfilesImg.size()) - 1;
        for (const Ref<Image>& image : ProfilesImg) {
            if (UIRect* rect = image ? image->GetObject().Get<UIRect>() : nullptr) {
                rect->SetAnchoredPosition(Vec2(0.0f));
            }
        }
    }
    if (Image* denied = DeniedImg.Get()) {
        tween::PunchScale(denied->GetObject(), Vec3(55.0f), 0.75f, 1, 1.0f);
    }
    Image* image = ProfilesImg[static_cast<std::size_t>(counter)].Get();
    UIRect* rect = image != nullptr ? image->GetObject().Get<UIRect>() : nullptr;
    Ref<SwimPhoneSplinterSwiper> self(this);
    // The swiper is looked up again when the slide ends, so the chain stops if it no longer
    // exists.
    auto next = [self] {
        if (SwimPhoneSplinterSwiper* swiper = self.Get()) {
            swiper->NextStep();
        }
    };
    if (rect != nullptr) {
        GetWorld()
            .Get<Tweens>()
            .To<float>(
                rect, [rect] { return rect->AnchoredPosition().x; },
                [rect](float x) { rect->SetAnchoredX(x); }, -500.0f, 1.2f)
            .SetSnapping(false)
            .OnComplete(next);
    } else {
        Log::Warning("SwimPhoneSplinterSwiper on '" + GetObject().Path() + "': ProfilesImg[" +
                     std::to_string(counter) + "] has no UIRect; the loop stops");
    }
    --counter;
}

} // namespace pw::game
