/*
 * Copies the sound engine's listener volume, not the stored one, onto the slider, so a volume
 * changed but not yet confirmed is shown as it is heard.
 */
#include "game/settings/InitSlider.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sound/SoundEngine.h"
#include "platform/ui/Slider.h"

namespace pw::game {

PW_COMPONENT(InitSlider, Component)

void InitSlider::OnEnable() {
    ShowVolume();
}

void InitSlider::OnFirstFrame() {
    ShowVolume();
}

void InitSlider::ShowVolume() {
    Slider* slider = GetObject().Get<Slider>();
    if (slider == nullptr) {
        Log::Error("InitSlider: no Slider on object " + GetObject().Path());
        return;
    }
    slider->SetValue(GetWorld().Get<SoundEngine>().ListenerVolume());
}

} // namespace pw::game
