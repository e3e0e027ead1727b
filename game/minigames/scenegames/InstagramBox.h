#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace pw::game {

// A photo to like: a click on the like button pops it (it grows to twice its size and back) and
// counts one more like.
class InstagramBox : public Component {
    PW_TYPE(InstagramBox)
public:
    Ref<UIRect> LikeButton;
    // Holds a whole number: the likes.
    Ref<Text> LikeText;

    static void Describe(TypeBuilder<InstagramBox>& t);

    void OnLikeClick();

    void OnFirstFrame() override;

private:
    Vec2 _likeButtonStartSize{0.0f};
};

} // namespace pw::game
