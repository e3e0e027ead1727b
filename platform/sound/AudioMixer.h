#pragma once

#include "platform/core/Asset.h"
#include "platform/sound/AudioMixerGroup.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pw {

class SoundEngine;

// What an exposed parameter moves.
enum class MixerParameterKind { Volume, LowPassCutoff, ReverbRoom };
PW_ENUM(MixerParameterKind, {"Volume", 0}, {"LowPassCutoff", 1}, {"ReverbRoom", 2})

// A tree of groups that sound sources send their sound into. Each group sums its sources and
// its child groups, runs the sum through its low-pass filter and its reverb, scales it by its
// volume and sends it to its parent (the top groups to the output). Exposed parameters give
// names to a group's volume, cutoff or reverb room so that game code can set and fade them.
//   {"type": "AudioMixer",
//    "Groups": [{"Name": "Master", "Children": [
//        {"Name": "Panels"}, {"Name": "Ambience 1", "ReverbRoom": -10000}]}],
//    "Parameters": [{"Name": "ambience1vol", "Group": "Ambience 1", "Kind": "Volume"},
//                   {"Name": "ambience1verbroom", "Group": "Ambience 1", "Kind": "ReverbRoom"}]}
// The structure is fixed once loaded (or made); only the values change.
class AudioMixer : public Asset, public std::enable_shared_from_this<AudioMixer> {
    PW_TYPE(AudioMixer)
public:
    struct GroupSetting {
        std::string Name;
        float Volume = 0.0f;            // decibels; -80 or below is silence
        float LowPassCutoff = 22000.0f; // Hz; 22000 (default) leaves the sound open
        float ReverbRoom = -10000.0f;   // millibels of reverb added; -10000 (default) is off
        float ReverbDecay = 1.5f;       // seconds for the reverb tail to fall by 60 dB
        std::vector<GroupSetting> Children;
        static void Describe(RecordBuilder<GroupSetting>& r);
    };
    struct Parameter {
        std::string Name;  // the name game code uses
        std::string Group; // name of the group whose value it is
        MixerParameterKind Kind = MixerParameterKind::Volume;
        static void Describe(RecordBuilder<Parameter>& r);
    };

    // Top groups (usually one, "Master").
    std::vector<GroupSetting> Groups;
    std::vector<Parameter> Parameters;

    ~AudioMixer() override;
    static void Describe(TypeBuilder<AudioMixer>& t);
    void OnLoaded() override;
    // A mixer made in code.
    static std::shared_ptr<AudioMixer> Make(std::vector<GroupSetting> groups,
                                            std::vector<Parameter> parameters);

    // The first group, depth first, whose name is exactly name, or whose path from the top
    // ("Master/Music/Sync 1") is; empty when none matches.
    AudioMixerGroup FindGroup(std::string_view name) const;
    int GroupCount() const { return static_cast<int>(_groups.size()); }
    const std::string& GroupName(int index) const;

    // Sets an exposed parameter; the value is clamped to its range (volume -80..20 dB, cutoff
    // 10..22000 Hz, room -10000..0 mB). An unknown name logs one error per name and returns false.
    bool SetParameter(std::string_view name, float value);
    // The current value; nothing for an unknown name (without a message).
    std::optional<float> GetParameter(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return FindParameter(name) >= 0; }

    // Current settings of a group by index (for the engine).
    struct GroupState {
        std::string Name;
        std::string Path;
        int Parent = -1;
        float Volume = 0.0f;
        float LowPassCutoff = 22000.0f;
        float ReverbRoom = -10000.0f;
        float ReverbDecay = 1.5f;
        bool CanReverb = false; // has a reverb now or a parameter that can switch one on
    };
    const GroupState& Group(int index) const { return _groups[static_cast<std::size_t>(index)]; }

private:
    friend class SoundEngine;
    struct Bound {
        std::string Name;
        int Group = -1;
        MixerParameterKind Kind = MixerParameterKind::Volume;
    };
    void Build();
    void AddGroup(const GroupSetting& setting, int parent, const std::string& parentPath);
    int FindParameter(std::string_view name) const;
    void Notify(int group);

    std::vector<GroupState> _groups;
    std::vector<Bound> _bound;
    std::set<std::string, std::less<>> _reported;
    // Engines that mix this mixer, with the graph number each gave it.
    std::vector<std::pair<SoundEngine*, int>> _engines;
};

} // namespace pw
