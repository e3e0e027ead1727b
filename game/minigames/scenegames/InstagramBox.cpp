/*
 * Answers a click with two independent steps, the pop of the button and the new count, so a
 * missing reference in one is logged and does not stop the other. The count lives only in the
 * label's text, which is parsed and rewritten on each click.
 */
#include "game/minigames/scenegames/InstagramBox.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

#include <charconv>
#include <string>

namespace pw::game {

PW_COMPONENT(InstagramBox, Component)

namespace {
constexpr float PopSeconds = 0.4f;
}

void InstagramBox::Describe(TypeBuilder<InstagramBox>& t) {
    t.Field("LikeButton", &InstagramBox::LikeButton).Field("LikeText", &InstagramBox::LikeText);
    t.Method("OnLikeClick", &InstagramBox::OnLikeClick);
}

void InstagramBox::OnFirstFrame() {
    if (UIRect* button = LikeButton.Get()) {
        _likeButtonStartSize = button->SizeDelta();
    }
}

void InstagramBox::OnLikeClick() {
    if (UIRect* button = LikeButton.Get()) {
        // A click during a running pop starts again from the recorded size; otherwise the new
        // tween would begin at an enlarged one.
        button->SetSizeDelta(_likeButtonStartSize);
        Tweens& tweens = GetWorld().Get<Tweens>();
        tweens.Kill(button);
        // The tween's functions hold this reference and test it, so a button that goes away in
        // mid-pop is not touched.
        Ref<UIRect> ref(button);
        tweens
            .To<Vec2>(
                button, [ref] { return ref ? ref->SizeDelta() : Vec2(0.0f); },
                [ref](Vec2 size) {
                    if (ref) {
                        ref->SetSizeDelta(size);
                    }
                },
                _likeButtonStartSize * 2.0f, PopSeconds)
            .SetEase(Ease::OutBack)
            .SetLoops(2, LoopType::Yoyo);
    } else {
        Log::Error("InstagramBox on '" + GetObject().Path() + "': LikeButton is not set");
    }
    if (Text* text = LikeText.Get()) {
        const std::string& shown = text->GetText();
        long likes = 0;
        auto result = std::from_chars(shown.data(), shown.data() + shown.size(), likes);
        // Empty text, text without a leading number and a number too large for long all end here,
        // and the label becomes 1.
        if (result.ec != std::errc()) {
            Log::Error("InstagramBox on '" + GetObject().Path() + "': LikeText '" + shown +
                       "' is not a whole number, counting from 0");
            likes = 0;
        }
        text->SetText(std::to_string(likes + 1));
    } else {
        Log::Error("InstagramBox on '" + GetObject().Path() + "': LikeText is not set");
    }
    Log::Info("Clicking on da like");
}

} // namespace pw::game
