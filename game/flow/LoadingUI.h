#pragma once

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

#include <vector>

namespace pw::game {

// The animated loading indicator: a picture that pops in, cycles through pictures (and spins if
// asked) while loading, and pops out. Its clock is real time, so it keeps moving whatever the
// game's time scale. Designers bind StartLoading and StopLoading to "IsLoading" and "DoneLoading"
// or other UI triggers.
class LoadingUI : public Component {
    PW_TYPE(LoadingUI)
public:
    // Pictures the indicator cycles through.
    std::vector<AssetRef<Sprite>> Sprites;
    // Whether the indicator rotates while loading, default false.
    bool Spin = false;
    // Degrees per second about the forward axis while spinning, default 0.
    float RotationSpeed = 0.0f;

    // Seconds of real time each picture shows.
    static constexpr double PictureSeconds = 0.35;

    static void Describe(TypeBuilder<LoadingUI>& t);

    void StartLoading();
    // Waits 1 s, shrinks over 0.5 s, and ends the loading 0.6 s after that: 2.1 s in all.
    void StopLoading();

    bool IsLoading() const { return _isLoading; }
    int CurrentSprite() const { return _currentSprite; }
    Image* GetImage() const { return _image.Get(); }

    void OnValidate() override;
    void OnCreate() override;
    void OnFrame() override;

private:
    void ShowCurrent();
    Routine Loading();
    Routine Stopping();

    Ref<Image> _image;
    bool _isLoading = false;
    int _currentSprite = 0;
    Vec3 _startScale{1.0f};
    RoutineId _loading = 0;
};

} // namespace pw::game
