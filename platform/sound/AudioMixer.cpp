/*
 * Flattens the nested group settings into one list where a parent stands before its children, and
 * binds each exposed parameter to a place in that list. Build makes both and has to run before a
 * group or parameter can be found; OnLoaded runs it for loaded mixers and Make for those made in
 * code. Later value changes are clamped, stored in the flat list and passed on to the engines in
 * _engines. The serializer at the end writes a group handle as text or, for a mixer without a
 * path, as a place in a list of live objects.
 */
#include "platform/sound/AudioMixer.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sound/SoundEngine.h"

#include <algorithm>

namespace pw {

PW_ASSET(AudioMixer, Asset)

void AudioMixer::GroupSetting::Describe(RecordBuilder<GroupSetting>& r) {
    r.Field("Name", &GroupSetting::Name)
        .Field("Volume", &GroupSetting::Volume)
        .Field("LowPassCutoff", &GroupSetting::LowPassCutoff)
        .Field("ReverbRoom", &GroupSetting::ReverbRoom)
        .Field("ReverbDecay", &GroupSetting::ReverbDecay)
        .Field("Children", &GroupSetting::Children);
}

void AudioMixer::Parameter::Describe(RecordBuilder<Parameter>& r) {
    r.Field("Name", &Parameter::Name).Field("Group", &Parameter::Group).Field("Kind", &Parameter::Kind);
}

void AudioMixer::Describe(TypeBuilder<AudioMixer>& t) {
    t.Field("Groups", &AudioMixer::Groups).Field("Parameters", &AudioMixer::Parameters);
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::OnLoaded() {
    Build();
}

// Build runs only once the shared pointer exists, because binding parameters goes through
// FindGroup, which locks the mixer's own weak pointer.
std::shared_ptr<AudioMixer> AudioMixer::Make(std::vector<GroupSetting> groups,
                                             std::vector<Parameter> parameters) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->Groups = std::move(groups);
    mixer->Parameters = std::move(parameters);
    mixer->Build();
    return mixer;
}

namespace {
// Used both for the settings at build time and for later parameter changes, so a stored value
// keeps to the same limits whichever way it came in.
float ClampValue(MixerParameterKind kind, float value) {
    switch (kind) {
    case MixerParameterKind::Volume:
        return std::clamp(value, -80.0f, 20.0f);
    case MixerParameterKind::LowPassCutoff:
        return std::clamp(value, 10.0f, 22000.0f);
    case MixerParameterKind::ReverbRoom:
        return std::clamp(value, -10000.0f, 0.0f);
    }
    // Reached only by a kind outside the enum, whose value passes through unchanged.
    return value;
}
} // namespace

// Appends the group, then its children depth first. A top group "Master" with children "Panels"
// and "Ambience 1" gives indices 0, 1 and 2, parents -1, 0 and 0, and paths such as
// "Master/Panels".
void AudioMixer::AddGroup(const GroupSetting& setting, int parent, const std::string& parentPath) {
    GroupState state;
    state.Name = setting.Name;
    state.Path = parentPath.empty() ? setting.Name : parentPath + "/" + setting.Name;
    state.Parent = parent;
    state.Volume = ClampValue(MixerParameterKind::Volume, setting.Volume);
    state.LowPassCutoff = ClampValue(MixerParameterKind::LowPassCutoff, setting.LowPassCutoff);
    state.ReverbRoom = ClampValue(MixerParameterKind::ReverbRoom, setting.ReverbRoom);
    state.ReverbDecay = std::max(setting.ReverbDecay, 0.1f);
    // Tested after clamping, so a room set to -12000 becomes -10000 and counts as off.
    state.CanReverb = state.ReverbRoom > -10000.0f;
    int index = static_cast<int>(_groups.size());
    _groups.push_back(state);
    // A copy, because the recursive calls push onto _groups and may move its storage, which would
    // leave a reference to this path dangling.
    std::string path = _groups.back().Path;
    for (const GroupSetting& child : setting.Children) {
        AddGroup(child, index, path);
    }
}

void AudioMixer::Build() {
    // Engines are sent groups by index, so the list must not be rebuilt under them. The old groups
    // and bindings stay as they were.
    if (!_engines.empty()) {
        Log::Error("AudioMixer " + Path() + ": the groups cannot change while the mixer is playing");
        return;
    }
    _groups.clear();
    _bound.clear();
    for (const GroupSetting& top : Groups) {
        AddGroup(top, -1, "");
    }
    // Binding waits until the whole tree is in place, so a parameter may name a group at any
    // depth. A bad entry is logged and skipped, and the rest still bind.
    for (std::size_t i = 0; i < Parameters.size(); ++i) {
        const Parameter& p = Parameters[i];
        AudioMixerGroup group = FindGroup(p.Group);
        if (!group) {
            Log::Error("AudioMixer " + Path() + ": Parameters[" + std::to_string(i) + "]: parameter \"" +
                       p.Name + "\" names no group \"" + p.Group + "\"");
            continue;
        }
        if (FindParameter(p.Name) >= 0) {
            Log::Error("AudioMixer " + Path() + ": Parameters[" + std::to_string(i) + "]: parameter \"" +
                       p.Name + "\" is exposed twice; the first one is used");
            continue;
        }
        _bound.push_back(Bound{p.Name, group.Index(), p.Kind});
        // The room may start at -10000 and be raised later by SetParameter, which does not touch
        // CanReverb, so the flag has to be set here.
        if (p.Kind == MixerParameterKind::ReverbRoom) {
            _groups[static_cast<std::size_t>(group.Index())].CanReverb = true;
        }
    }
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view name) const {
    for (std::size_t i = 0; i < _groups.size(); ++i) {
        // Name and path are tested together for each group, so an earlier group with a matching
        // name wins over a later one with a matching path.
        if (_groups[i].Name == name || _groups[i].Path == name) {
            return AudioMixerGroup(std::const_pointer_cast<AudioMixer>(weak_from_this().lock()),
                                   static_cast<int>(i));
        }
    }
    return {};
}

const std::string& AudioMixer::GroupName(int index) const {
    static const std::string none;
    // The shared empty string lets the method return a reference even for an index out of range,
    // such as the -1 of an empty group.
    if (index < 0 || index >= GroupCount()) {
        return none;
    }
    return _groups[static_cast<std::size_t>(index)].Name;
}

int AudioMixer::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _bound.size(); ++i) {
        if (_bound[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AudioMixer::SetParameter(std::string_view name, float value) {
    int index = FindParameter(name);
    if (index < 0) {
        // insert reports true only the first time a name is added, which keeps a call made each
        // frame from filling the log.
        if (_reported.insert(std::string(name)).second) {
            Log::Error("AudioMixer " + Path() + ": no exposed parameter \"" + std::string(name) + "\"");
        }
        return false;
    }
    const Bound& b = _bound[static_cast<std::size_t>(index)];
    GroupState& g = _groups[static_cast<std::size_t>(b.Group)];
    float v = ClampValue(b.Kind, value);
    float* slot = b.Kind == MixerParameterKind::Volume          ? &g.Volume
                  : b.Kind == MixerParameterKind::LowPassCutoff ? &g.LowPassCutoff
                                                                : &g.ReverbRoom;
    // Compared after clamping: with the volume at 20, setting 35 also gives 20, so nothing is sent
    // and the call still succeeds.
    if (*slot == v) {
        return true;
    }
    *slot = v;
    Notify(b.Group);
    return true;
}

// Gives the stored value, so after setting a volume of -100 this returns -80.
std::optional<float> AudioMixer::GetParameter(std::string_view name) const {
    int index = FindParameter(name);
    if (index < 0) {
        return std::nullopt;
    }
    const Bound& b = _bound[static_cast<std::size_t>(index)];
    const GroupState& g = _groups[static_cast<std::size_t>(b.Group)];
    switch (b.Kind) {
    case MixerParameterKind::Volume:
        return g.Volume;
    case MixerParameterKind::LowPassCutoff:
        return g.LowPassCutoff;
    case MixerParameterKind::ReverbRoom:
        return g.ReverbRoom;
    }
    return std::nullopt;
}

// Sends the group's whole state, so the new value must already be stored in _groups when this is
// called.
void AudioMixer::Notify(int group) {
    for (auto& [engine, graph] : _engines) {
        engine->SendGroup(graph, group, _groups[static_cast<std::size_t>(group)]);
    }
}

// _mixer is declared before _index and so is initialized first; the test reads the member because
// the argument has been moved from. A null mixer forces the index to -1, whatever was passed.
AudioMixerGroup::AudioMixerGroup(std::shared_ptr<AudioMixer> mixer, int index)
    : _mixer(std::move(mixer)), _index(_mixer ? index : -1) {}

const std::string& AudioMixerGroup::Name() const {
    static const std::string none;
    return _mixer ? _mixer->GroupName(_index) : none;
}

// The result is emptied first, so a failed read leaves an empty group and not the old one. Null
// and an empty string are valid ways to write an empty group.
bool Serializer<AudioMixerGroup>::Read(const Value& v, AudioMixerGroup& out, ReadContext& rc) {
    out = AudioMixerGroup();
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        return true;
    }
    // A mixer made in code has no path; a clone of a live object passes it along by index.
    if (v.is_object() && v.contains("$mixer") && v["$mixer"].is_number_unsigned() &&
        rc.Externals != nullptr && v["$mixer"].get<std::size_t>() < rc.Externals->size() &&
        v.contains("Group") && v["Group"].is_number_integer()) {
        // The list holds untyped pointers, so this cast relies on Write having put a mixer at that
        // place.
        auto mixer = std::static_pointer_cast<AudioMixer>((*rc.Externals)[v["$mixer"].get<std::size_t>()]);
        out = AudioMixerGroup(mixer, v["Group"].get<int>());
        return true;
    }
    std::string text = v.is_string() ? v.get<std::string>() : std::string();
    // Splits at the last '#', so a mixer path may contain one but the group part may not.
    // "mixers/Game.json#Panels" gives "mixers/Game.json" and "Panels"; "#Panels" and
    // "mixers/Game.json#" are refused, as is a value that is not a string, since it leaves the
    // text empty.
    std::size_t hash = text.rfind('#');
    if (hash == std::string::npos || hash == 0 || hash + 1 == text.size()) {
        rc.Error("expected a mixer group as \"mixer path#group name\", got " + v.dump());
        return false;
    }
    std::string path = text.substr(0, hash);
    std::string name = text.substr(hash + 1);
    std::shared_ptr<Asset> asset = LoadAssetRef(path, &AudioMixer::StaticType(), rc);
    if (!asset) {
        return false;
    }
    auto mixer = std::static_pointer_cast<AudioMixer>(asset);
    out = mixer->FindGroup(name);
    if (!out) {
        rc.Error("mixer " + path + " has no group \"" + name + "\"");
        return false;
    }
    return true;
}

Value Serializer<AudioMixerGroup>::Write(const AudioMixerGroup& v, WriteContext& wc) {
    if (!v) {
        return nullptr;
    }
    if (v.Mixer()->Path().empty() && wc.Externals != nullptr) {
        // The shared pointer in the list keeps the mixer alive until the clone is read. With two
        // entries already there, this one is written as "$mixer" 2.
        wc.Externals->push_back(std::static_pointer_cast<void>(v.SharedMixer()));
        return Value{{"$mixer", wc.Externals->size() - 1}, {"Group", v.Index()}};
    }
    // Writes the group's full path and not just its name, since groups in different branches may
    // share a name; FindGroup accepts either.
    return v.Mixer()->Path() + "#" + v.Mixer()->Group(v.Index()).Path;
}

} // namespace pw
