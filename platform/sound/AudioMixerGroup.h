#pragma once

#include "platform/core/Reflection.h"

#include <memory>
#include <string>

namespace pw {

class AudioMixer;

// One group of a mixer asset, held by value: the mixer and the group's place in it. An empty
// group (the default) sends sound straight to the output. In content a group is written as the
// mixer's path and the group's name: "mixers/Game.json#Panels".
class AudioMixerGroup {
public:
    AudioMixerGroup() = default;
    AudioMixerGroup(std::shared_ptr<AudioMixer> mixer, int index);

    explicit operator bool() const { return _mixer != nullptr && _index >= 0; }
    AudioMixer* Mixer() const { return _mixer.get(); }
    const std::shared_ptr<AudioMixer>& SharedMixer() const { return _mixer; }
    // Place in the mixer's group list (depth first, parents before children); -1 when empty.
    int Index() const { return _index; }
    // The group's name; empty for an empty group.
    const std::string& Name() const;

    bool operator==(const AudioMixerGroup& other) const = default;

private:
    std::shared_ptr<AudioMixer> _mixer;
    int _index = -1;
};

template <> struct Serializer<AudioMixerGroup> {
    static bool Read(const Value& v, AudioMixerGroup& out, ReadContext& rc);
    static Value Write(const AudioMixerGroup& v, WriteContext& wc);
    static std::string TypeName() { return "mixer group"; }
};

} // namespace pw
