#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace pw {
class Image;
}

namespace pw::game {

// A phone decoration that plays by itself: a "nope" stamp punches and the top profile picture
// slides away to the left, one after the other from the last image down to image 1; then all
// images come back and it starts over. Image 0 is never slid away.
class SwimPhoneSplinterSwiper : public Component {
    PW_TYPE(SwimPhoneSplinterSwiper)
public:
    // The stacked profile pictures, the bottom one first.
    std::vector<Ref<Image>> ProfilesImg;
    // The "nope" stamp.
    Ref<Image> DeniedImg;

    static void Describe(TypeBuilder<SwimPhoneSplinterSwiper>& t);

    int Counter() const { return counter; }

    void OnFirstFrame() override;

private:
    void NextStep();

    int counter = 0;
};

} // namespace pw::game
