#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/sound/AudioMixer.h"

#include <string>
#include <vector>

namespace pw::game {

// Puts the player's channel volumes (PlayerPreferences.h) on the mixer: each channel's
// preference, 0..1, becomes its exposed volume parameter in decibels (0 is silence, -80 dB).
// Applied when enabled and late in each frame whenever a value in force changed, so a slider on
// the settings screen is heard at once and a cancel takes it back.
class ChannelVolumes : public Component {
    PW_TYPE(ChannelVolumes)
public:
    struct Channel {
        // The preference's key, e.g. "VoicesVolume".
        std::string Key;
        // The mixer's exposed volume parameter of that channel's group.
        std::string Parameter;
        static void Describe(RecordBuilder<Channel>& r);
    };

    AssetRef<AudioMixer> Mixer;
    std::vector<Channel> Channels;

    static void Describe(TypeBuilder<ChannelVolumes>& t);

    // Decibels of a 0..1 gain: 20 log10, with silence at -80.
    static float ToDecibels(float gain);

    void OnEnable() override;
    void OnLateFrame() override { Apply(false); }

private:
    void Apply(bool always);

    std::vector<float> _applied;
};

} // namespace pw::game
