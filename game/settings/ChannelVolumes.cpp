/*
 * Sends the stored gain of each channel to its mixer parameter in decibels. Enabling sends all of
 * them; Apply(false) sends just those whose gain differs from the last one sent, kept in _applied.
 */
#include "game/settings/ChannelVolumes.h"

#include "game/settings/PlayerPreferences.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace pw::game {

PW_COMPONENT(ChannelVolumes, Component)

void ChannelVolumes::Channel::Describe(RecordBuilder<Channel>& r) {
    r.Field("Key", &Channel::Key).Field("Parameter", &Channel::Parameter);
}

void ChannelVolumes::Describe(TypeBuilder<ChannelVolumes>& t) {
    t.Field("Mixer", &ChannelVolumes::Mixer).Field("Channels", &ChannelVolumes::Channels);
}

float ChannelVolumes::ToDecibels(float gain) {
    // Written as a negation so that NaN also ends at -80. Above the limit, 0.5 gives about -6 dB,
    // and 1 or more gives 0.
    if (!(gain > 0.0001f)) {
        return -80.0f;
    }
    return std::max(-80.0f, 20.0f * std::log10(std::min(gain, 1.0f)));
}

void ChannelVolumes::OnEnable() {
    Apply(true);
}

void ChannelVolumes::Apply(bool always) {
    AudioMixer* mixer = Mixer.Get();
    if (mixer == nullptr) {
        return;
    }
    // A new channel starts at -1, so a gain of 0 or more counts as changed and is sent.
    _applied.resize(Channels.size(), -1.0f);
    for (std::size_t i = 0; i < Channels.size(); ++i) {
        float gain = PlayerPreference(GetWorld(), Channels[i].Key);
        if (always || gain != _applied[i]) {
            _applied[i] = gain;
            mixer->SetParameter(Channels[i].Parameter, ToDecibels(gain));
        }
    }
}

} // namespace pw::game
