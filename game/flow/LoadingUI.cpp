/*
 * Drives a loading picture with two routines that share the _isLoading flag. StartLoading raises
 * the flag and runs Loading, which shows the image, scales it up and swaps pictures until the flag
 * drops. StopLoading runs Stopping, which shrinks the object and only then clears the flag, so the
 * image is hidden by Loading and not by the stop itself.
 */
#include "game/flow/LoadingUI.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/tween/TransformTweens.h"

namespace pw::game {

PW_COMPONENT(LoadingUI, Component)

void LoadingUI::Describe(TypeBuilder<LoadingUI>& t) {
    t.Field("Sprites", &LoadingUI::Sprites)
        .Field("Spin", &LoadingUI::Spin)
        .Field("RotationSpeed", &LoadingUI::RotationSpeed)
        .Field("_image", &LoadingUI::_image);
    t.Method("StartLoading", &LoadingUI::StartLoading).Method("StopLoading", &LoadingUI::StopLoading);
}

void LoadingUI::OnValidate() {
    _image = Ref<Image>(GetObject().Get<Image>());
}

void LoadingUI::OnCreate() {
    // Content that was never validated still finds its picture.
    if (!_image) {
        OnValidate();
    }
    if (!_image) {
        Log::Error("LoadingUI on " + GetObject().Path() + ": no Image on the object");
    } else {
        ShowCurrent();
        _image->SetEnabled(false);
    }
    // Must be read before the first StartLoading, which sets the scale to zero; Loading grows the
    // object back to this size.
    _startScale = GetObject().LocalScale();
}

void LoadingUI::ShowCurrent() {
    // With no sprites the index 0 is already out of range, so the image keeps the picture it has.
    if (!_image || _currentSprite < 0 || _currentSprite >= static_cast<int>(Sprites.size())) {
        return;
    }
    _image->SetSprite(Sprites[static_cast<std::size_t>(_currentSprite)].Shared());
}

void LoadingUI::OnFrame() {
    if (_isLoading && Spin) {
        float degrees = RotationSpeed * static_cast<float>(GetWorld().GetTime().DeltaTime);
        GetObject().Rotate(Vec3(0.0f, 0.0f, degrees));
    }
}

void LoadingUI::StartLoading() {
    _isLoading = true;
    GetObject().SetLocalScale(Vec3(0.0f));
    // One cycle at a time: a second start restarts it.
    StopRoutine(_loading);
    _loading = StartRoutine(Loading());
}

Routine LoadingUI::Loading() {
    if (_image) {
        _image->SetEnabled(true);
    }
    tween::Scale(GetObject(), _startScale, 0.2f).SetEase(Ease::InOutBack).SetRealTime();
    for (;;) {
        // Checked once per picture, so the image can stay enabled up to 0.35 s after the flag
        // drops.
        if (!_isLoading) {
            if (_image) {
                _image->SetEnabled(false);
            }
            co_return;
        }
        ShowCurrent();
        co_await WaitRealSeconds(PictureSeconds);
        int count = static_cast<int>(Sprites.size());
        if (count > 1) {
            int step = Random::Range(0, count - 1);
            // The modulo wraps the index into range: with 4 sprites, picture 3 and step 2 give (3
            // + 2) % 4 = 1.
            _currentSprite = (_currentSprite + step) % count;
        }
    }
}

void LoadingUI::StopLoading() {
    StartRoutine(Stopping());
}

Routine LoadingUI::Stopping() {
    co_await WaitRealSeconds(1.0);
    tween::Scale(GetObject(), Vec3(0.0f), 0.5f).SetEase(Ease::OutBack).SetRealTime();
    co_await WaitRealSeconds(0.5);
    co_await WaitRealSeconds(0.6);
    _isLoading = false;
}

} // namespace pw::game
