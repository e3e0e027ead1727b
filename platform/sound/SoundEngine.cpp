/*
 * Links sound sources to the mixer by handing out channels and voices and posting commands to the
 * mixer's queue. The mixer renders either in the SDL callback or, without a device, in blocks at
 * the end of each frame. It holds plain pointers to clips, so the engine keeps each clip until the
 * mixer's applied count reaches the posted count noted when the clip was given up. Stops that find
 * the queue full wait in a list and go out before any later command, while volume and group
 * changes are sent again from their latest values.
 */
#include "platform/sound/SoundEngine.h"

#include "platform/core/Log.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/VoiceMixer.h"
#include "platform/sound/WavWriter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace pw {

using sound::Command;

SoundEngine::SoundEngine(World& world)
    : _world(world), _mixer(std::make_unique<sound::VoiceMixer>(DefaultSampleRate)),
      _output(std::make_unique<sound::WavWriter>()), _scratch(sound::MaxBlock * 2, 0.0f),
      _voices(sound::MaxVoices), _channelOwners(sound::MaxChannels, nullptr) {
    // Filled from the highest number down because channels are taken from the back, so channel 0
    // is handed out first.
    _freeChannels.reserve(sound::MaxChannels);
    for (int i = sound::MaxChannels - 1; i >= 0; --i) {
        _freeChannels.push_back(i);
    }
}

// The device closes first, so the callback has finished before the mixer, graphs and clips it
// reads are destroyed. Sources and mixers can outlive the engine, so their links back to it are
// cleared here.
SoundEngine::~SoundEngine() {
    CloseSdl();
    _output->Close();
    for (AudioSource* owner : _channelOwners) {
        if (owner != nullptr) {
            owner->_engine = nullptr;
            owner->_channel = -1;
        }
    }
    for (const auto& mixer : _mixers) {
        std::erase_if(mixer->_engines, [this](const auto& entry) { return entry.first == this; });
    }
}

// A bad rate is refused before anything changes, so an open device stays open in that case.
bool SoundEngine::OpenNullDevice(int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        Log::Error("SoundEngine: sample rate " + std::to_string(sampleRate) + " is out of 8000..192000");
        return false;
    }
    CloseSdl();
    _mixer->SetSampleRate(sampleRate);
    // Restarts the clock at the frames already mixed. With 96000 frames behind it and a rate of
    // 48000 it stands at 2.0 seconds, so the next frame mixes only new time rather than catching
    // up or waiting.
    _nullSeconds = static_cast<double>(_mixer->MixedFrames()) / sampleRate;
    _nullMixed = _mixer->MixedFrames();
    return true;
}

namespace {
void SdlCallback(void* user, Uint8* stream, int bytes) {
    // A frame is two floats, so 4096 bytes are 512 frames.
    static_cast<sound::VoiceMixer*>(user)->Render(reinterpret_cast<float*>(stream),
                                                  bytes / static_cast<int>(2 * sizeof(float)));
}
} // namespace

// Sets up mixing without a device first, so when SDL fails the engine still runs at the asked
// rate. False then means only that no device is open, unless the rate itself was refused.
bool SoundEngine::OpenSdlDevice(int sampleRate) {
    if (!OpenNullDevice(sampleRate)) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("SoundEngine: no sound device (") + SDL_GetError() +
                     "); mixing without a device");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &SdlCallback;
    // The callback keeps this plain pointer, so the mixer object must not be replaced while the
    // device is open; SetQueueSize refuses to do so.
    want.userdata = _mixer.get();
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request. SDL converts everything else, so the
    // callback can count on stereo floats.
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Log::Warning(std::string("SoundEngine: no sound device (") + SDL_GetError() +
                     "); mixing without a device");
        // Balances the successful init above, since SDL counts how often a subsystem was started.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The callback has not run yet (the device starts paused), so the rate may still change here.
    _mixer->SetSampleRate(have.freq);
    _sdlDevice = device;
    // Carries over a pause that was set before the device existed.
    SDL_PauseAudioDevice(device, _paused ? 1 : 0);
    return true;
}

void SoundEngine::CloseSdl() {
    if (_sdlDevice == 0) {
        return;
    }
    SDL_CloseAudioDevice(_sdlDevice); // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _sdlDevice = 0;
    // Mixing without a device goes on from where the callback stopped; otherwise the next frame
    // end would count from an old position.
    _nullSeconds = static_cast<double>(_mixer->MixedFrames()) / _mixer->SampleRate();
    _nullMixed = _mixer->MixedFrames();
}

void SoundEngine::Close() {
    CloseSdl();
    _output->Close();
}

bool SoundEngine::SetOutputFile(const std::string& path) {
    if (!_output->Open(path, _mixer->SampleRate())) {
        Log::Error("SoundEngine: cannot write the sound output file " + path);
        return false;
    }
    if (UsesSdlDevice()) {
        Log::Warning("SoundEngine: the sound output file " + path + " is written only without a device");
    }
    return true;
}

int SoundEngine::SampleRate() const {
    return _mixer->SampleRate();
}
std::int64_t SoundEngine::MixedFrames() const {
    return _mixer->MixedFrames();
}
double SoundEngine::AudioTime() const {
    return static_cast<double>(_mixer->MixedFrames()) / static_cast<double>(_mixer->SampleRate());
}

void SoundEngine::SetListenerVolume(float volume) {
    float v = std::clamp(volume, 0.0f, 1.0f);
    if (v == _listenerVolume) {
        return;
    }
    _listenerVolume = v;
    Command c;
    c.Type = Command::Kind::Listener;
    c.Gain = v;
    // A change that did not fit in the queue is not lost: ResendPending sends the volume that is
    // current by then.
    _listenerPending = !Post(c);
}

// Turning capture on or off both drop what was captured so far and note the mixer's frame count as
// the new start.
void SoundEngine::SetCapture(bool capture) {
    _capture = capture;
    _captured.clear();
    _captureStart = _mixer->MixedFrames();
}

int SoundEngine::PlayingVoiceCount() const {
    int count = 0;
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        count += IsVoiceBusy(static_cast<int>(i), _voices[i].Generation) ? 1 : 0;
    }
    return count;
}

// Allowed only before the first command and without a device. A new mixer would know nothing of
// graphs, channels or voices already sent, and the callback would still hold the old one.
bool SoundEngine::SetQueueSize(std::size_t commands) {
    if (UsesSdlDevice() || _mixer->Posted() != 0) {
        return false;
    }
    auto mixer = std::make_unique<sound::VoiceMixer>(_mixer->SampleRate(), commands);
    _mixer = std::move(mixer);
    // The new mixer has mixed nothing, so the clock goes back to zero with it.
    _nullSeconds = 0.0;
    _nullMixed = 0;
    return true;
}

// Waiting stops go first, and the command is not tried while any remain. Otherwise a play could
// overtake an older stop for the same voice and be silenced by it.
bool SoundEngine::Post(const Command& command) {
    if (FlushPendingStops() && _mixer->Post(command)) {
        _queueFullReported = false;
        return true;
    }
    // Warns once for each run of failures; the next command that gets through arms the warning
    // again.
    if (!_queueFullReported) {
        Log::Warning("SoundEngine: the mixer is not keeping up; sound changes are dropped");
        _queueFullReported = true;
    }
    return false;
}

// A Voice of 0 or more stops that voice; -1 stops the whole channel. Callers mark the slots
// StopPending beforehand, because only marked slots give up their clips here.
bool SoundEngine::PostStop(const PendingStop& stop) {
    Command c;
    c.Type = stop.Voice >= 0 ? Command::Kind::StopVoice : Command::Kind::StopChannel;
    c.Voice = stop.Voice;
    c.Channel = stop.Channel;
    if (!_mixer->Post(c)) {
        return false;
    }
    // The mixer reads none of these clips once it has applied the stop.
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        VoiceSlot& slot = _voices[i];
        bool covered = stop.Voice >= 0 ? static_cast<int>(i) == stop.Voice : slot.Channel == stop.Channel;
        if (covered && slot.StopPending) {
            slot.StopPending = false;
            // Must follow the post, so that the noted count includes the stop. If the stop is the
            // 41st command, the clip is kept until 41 commands have been applied.
            Retire(std::move(slot.Clip));
            slot.Clip.reset();
        }
    }
    if (stop.Close) {
        // Reused only once the mixer has seen the stop, so no old voice hears the new owner's settings.
        _closingChannels.emplace_back(_mixer->Posted(), stop.Channel);
    }
    return true;
}

// Sends in order and ends at the first stop that does not fit. With three waiting and room for
// two, the third stays at the front and the result is false; true means nothing waits.
bool SoundEngine::FlushPendingStops() {
    std::size_t done = 0;
    while (done < _pendingStops.size() && PostStop(_pendingStops[done])) {
        ++done;
    }
    _pendingStops.erase(_pendingStops.begin(), _pendingStops.begin() + static_cast<std::ptrdiff_t>(done));
    return _pendingStops.empty();
}

void SoundEngine::ResendPending() {
    FlushPendingStops();
    if (_listenerPending) {
        Command c;
        c.Type = Command::Kind::Listener;
        c.Gain = _listenerVolume;
        _listenerPending = !Post(c);
    }
    // The list is moved out because SendGroup puts a group that fails again back into
    // _pendingGroups, which must not change under the loop. The clear gives the moved-from vector
    // a known state.
    std::vector<std::pair<int, int>> groups = std::move(_pendingGroups);
    _pendingGroups.clear();
    for (const auto& [graph, group] : groups) {
        if (graph >= 0 && graph < static_cast<int>(_mixers.size()) && group >= 0 &&
            group < _mixers[static_cast<std::size_t>(graph)]->GroupCount()) {
            // Sends the group's state as it is now, so several changes missed in between become
            // one command.
            SendGroup(graph, group, _mixers[static_cast<std::size_t>(graph)]->Group(group));
        }
    }
}

// Call this only after posting the command that ends the mixer's use of the clip. An earlier call
// would note too low a count and could release samples still being read. Null is ignored.
void SoundEngine::Retire(std::shared_ptr<const sound::ClipData> clip) {
    if (clip) {
        _retired.emplace_back(_mixer->Posted(), std::move(clip));
    }
}

// Lets go of what the mixer can no longer touch. Dropping clips here rather than in the mixer
// keeps freeing memory out of the audio callback.
void SoundEngine::Sweep() {
    std::uint64_t applied = _mixer->Applied();
    std::erase_if(_retired, [applied](const auto& entry) { return entry.first <= applied; });
    for (auto it = _closingChannels.begin(); it != _closingChannels.end();) {
        if (it->first <= applied) {
            _freeChannels.push_back(it->second);
            it = _closingChannels.erase(it);
        } else {
            ++it;
        }
    }
}

int SoundEngine::OpenChannel(AudioSource& owner) {
    // Brings back channels whose closing stop has been applied since the last sweep, before
    // deciding that none are left.
    Sweep();
    if (_freeChannels.empty()) {
        Log::Error("SoundEngine: more than " + std::to_string(sound::MaxChannels) +
                   " sound sources; the source on " + owner.GetObject().Name() + " stays silent");
        return -1;
    }
    int channel = _freeChannels.back();
    _freeChannels.pop_back();
    _channelOwners[static_cast<std::size_t>(channel)] = &owner;
    return channel;
}

// The owner is forgotten at once, but the number returns to the free list only through PostStop
// and Sweep. A channel of -1, as OpenChannel returns on failure, is accepted and ignored.
void SoundEngine::CloseChannel(int channel) {
    if (channel < 0) {
        return;
    }
    _channelOwners[static_cast<std::size_t>(channel)] = nullptr;
    PendingStop stop{-1, channel, true};
    for (VoiceSlot& slot : _voices) {
        // Slots already waiting for a stop are included, and all are marked before PostStop so
        // that it can retire their clips.
        if (slot.Channel == channel && (slot.Active || slot.StopPending)) {
            slot.Active = false;
            slot.StopPending = true;
        }
    }
    if (!FlushPendingStops() || !PostStop(stop)) {
        _pendingStops.push_back(stop);
    }
}

// Each command carries the whole state of the channel, so a later one makes up for any that were
// dropped. False tells the caller that this one was not queued.
bool SoundEngine::SendChannel(int channel, const ChannelState& state) {
    Command c;
    c.Type = Command::Kind::Channel;
    c.Channel = channel;
    c.Volume = state.Volume;
    c.Pitch = state.Pitch;
    c.Pan = state.Pan;
    c.Loop = state.Loop;
    c.Paused = state.Paused;
    c.GraphIndex = state.Graph;
    c.BusIndex = state.Bus;
    return Post(c);
}

// Returns the voice, with its generation in the last argument, or -1 if nothing plays. The pair is
// the caller's handle; the generation tells this sound from later ones in the same voice.
int SoundEngine::StartVoice(int channel, const AudioClip& clip, std::int64_t startFrame, float scale,
                            bool main, std::uint32_t& generation) {
    if (clip.Frames() <= 0) {
        return -1;
    }
    int found = -1;
    for (int k = 0; k < sound::MaxVoices; ++k) {
        // The search starts after the voice used last and wraps round, so a voice that has just
        // ended is not the first to be taken again.
        int v = (_nextVoice + k) % sound::MaxVoices;
        if (!IsVoiceBusy(v, _voices[static_cast<std::size_t>(v)].Generation)) {
            found = v;
            break;
        }
    }
    if (found < 0) {
        if (!_voicesFullReported) {
            Log::Warning("SoundEngine: all " + std::to_string(sound::MaxVoices) + " voices are busy; clip " +
                         clip.Name() + " does not play");
            _voicesFullReported = true;
        }
        return -1;
    }
    _voicesFullReported = false;
    VoiceSlot& slot = _voices[static_cast<std::size_t>(found)];
    Command c;
    c.Type = Command::Kind::Play;
    c.Voice = found;
    // The slot takes the new generation only once the command is queued, so a failed post leaves
    // older handles as they were.
    c.Generation = slot.Generation + 1;
    c.Channel = channel;
    // The mixer gets a plain pointer; the shared one stored in the slot below keeps the samples
    // alive.
    c.Clip = clip.Data().get();
    c.StartFrame = startFrame;
    c.Scale = scale;
    c.Main = main;
    if (!Post(c)) {
        return -1; // the slot is as it was: nothing plays, nothing is lost
    }
    _nextVoice = (found + 1) % sound::MaxVoices;
    slot.Generation += 1;
    slot.Channel = channel;
    slot.Active = true;
    slot.StopPending = false; // any stop waiting for it went out before the play
    // The play replaces whatever the mixer's voice read before.
    Retire(std::move(slot.Clip));
    slot.Clip = clip.Data();
    generation = slot.Generation;
    return found;
}

// True means the stop was sent or there was nothing to stop; false means it waits in _pendingStops
// and needs no second call. A handle with generation 7 does nothing once the slot is at 8, so it
// cannot cut off the newer sound.
bool SoundEngine::StopVoice(int voice, std::uint32_t generation) {
    if (voice < 0 || voice >= sound::MaxVoices ||
        _voices[static_cast<std::size_t>(voice)].Generation != generation) {
        return true;
    }
    VoiceSlot& slot = _voices[static_cast<std::size_t>(voice)];
    if (!slot.Active) {
        return true;
    }
    // From here the voice counts as not busy, even while its stop still waits. StopPending records
    // that the mixer may still be reading the clip.
    slot.Active = false;
    slot.StopPending = true;
    PendingStop stop{voice, slot.Channel, false};
    if (FlushPendingStops() && PostStop(stop)) {
        _queueFullReported = false;
        return true;
    }
    _pendingStops.push_back(stop);
    return false;
}

// Ends the channel's voices but keeps the channel with its owner, unlike CloseChannel. The stop is
// sent even if no slot is active.
bool SoundEngine::StopChannel(int channel) {
    for (VoiceSlot& slot : _voices) {
        if (slot.Active && slot.Channel == channel) {
            slot.Active = false;
            slot.StopPending = true;
        }
    }
    PendingStop stop{-1, channel, false};
    if (FlushPendingStops() && PostStop(stop)) {
        _queueFullReported = false;
        return true;
    }
    _pendingStops.push_back(stop);
    return false;
}

// A sound that ends by itself leaves Active set and its clip in the slot until the next play or
// stop. The mixer's report decides instead: a slot at generation 8 stays busy while the last ended
// generation is 7 and is free once it reads 8.
bool SoundEngine::IsVoiceBusy(int voice, std::uint32_t generation) const {
    if (voice < 0 || voice >= sound::MaxVoices) {
        return false;
    }
    const VoiceSlot& slot = _voices[static_cast<std::size_t>(voice)];
    return slot.Active && slot.Generation == generation && _mixer->EndedGeneration(voice) != generation;
}

// Pass -1 as exceptVoice to count every voice.
bool SoundEngine::IsChannelBusy(int channel, int exceptVoice) const {
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        const VoiceSlot& slot = _voices[i];
        if (slot.Channel == channel && static_cast<int>(i) != exceptVoice &&
            IsVoiceBusy(static_cast<int>(i), slot.Generation)) {
            return true;
        }
    }
    return false;
}

// Returns the index shared by _mixers and _graphs, adding the mixer on its first use. It gives -1
// if there is no room for another graph or the queue is full.
int SoundEngine::GraphOf(const std::shared_ptr<AudioMixer>& mixer) {
    for (std::size_t i = 0; i < _mixers.size(); ++i) {
        if (_mixers[i] == mixer) {
            return static_cast<int>(i);
        }
    }
    if (static_cast<int>(_mixers.size()) >= sound::MaxGraphs) {
        Log::Error("SoundEngine: more than " + std::to_string(sound::MaxGraphs) + " mixers; mixer " +
                   mixer->Path() + " is not played");
        return -1;
    }
    auto graph = std::make_unique<sound::Graph>();
    graph->Buses.resize(static_cast<std::size_t>(mixer->GroupCount()));
    for (int i = 0; i < mixer->GroupCount(); ++i) {
        const AudioMixer::GroupState& g = mixer->Group(i);
        sound::Bus& bus = graph->Buses[static_cast<std::size_t>(i)];
        // Children come after their parents; anything else feeds the output.
        bus.Parent = g.Parent >= 0 && g.Parent < i ? g.Parent : -1;
        // Decibels become a linear factor: -20 gives 0.1 and 0 gives 1. At -80 or below the gain
        // is exactly zero instead of a faint remainder.
        bus.Gain = g.Volume <= -80.0f ? 0.0f : std::pow(10.0f, g.Volume / 20.0f);
        bus.AppliedGain = bus.Gain;
        bus.Cutoff = g.LowPassCutoff;
        bus.RoomMb = g.ReverbRoom;
        // Buffers and reverbs are allocated here, before the mixer is given the graph.
        bus.Buffer.assign(sound::MaxBlock * 2, 0.0f);
        if (g.CanReverb) {
            bus.Room = std::make_unique<sound::Reverb>(_mixer->SampleRate(), g.ReverbDecay);
        }
    }
    int index = static_cast<int>(_mixers.size());
    Command c;
    c.Type = Command::Kind::AddGraph;
    c.NewGraph = graph.get();
    if (!Post(c)) {
        return -1; // asked again by the next source that plays into it
    }
    // Stored only after the post, so both lists stay in step. If the post fails the graph is
    // simply freed, as the mixer never received its pointer.
    _graphs.push_back(std::move(graph));
    _mixers.push_back(mixer);
    mixer->_engines.emplace_back(this, index);
    return index;
}

bool SoundEngine::SendGroup(int graph, int group, const AudioMixer::GroupState& state) {
    Command c;
    c.Type = Command::Kind::Bus;
    c.GraphIndex = graph;
    c.BusIndex = group;
    c.Gain = state.Volume <= -80.0f ? 0.0f : std::pow(10.0f, state.Volume / 20.0f);
    c.Cutoff = state.LowPassCutoff;
    c.RoomMb = state.ReverbRoom;
    if (!Post(c)) {
        std::pair<int, int> key{graph, group};
        // Remembers only which group is out of date, and only once; ResendPending reads its values
        // later.
        if (std::find(_pendingGroups.begin(), _pendingGroups.end(), key) == _pendingGroups.end()) {
            _pendingGroups.push_back(key);
        }
        return false;
    }
    return true;
}

// Splits the time into blocks because _scratch holds no more than MaxBlock stereo frames. A zero
// or negative count mixes nothing.
void SoundEngine::MixNull(std::int64_t frames) {
    while (frames > 0) {
        int n = static_cast<int>(std::min<std::int64_t>(frames, sound::MaxBlock));
        _mixer->Render(_scratch.data(), n);
        if (_capture) {
            _captured.insert(_captured.end(), _scratch.begin(), _scratch.begin() + 2 * n);
        }
        _output->Write(_scratch.data(), n);
        frames -= n;
    }
}

// Without a device the flag alone is enough: OnEndFrame stops advancing the clock, so there is no
// backlog to mix on resuming.
void SoundEngine::SetPaused(bool paused) {
    _paused = paused;
    if (UsesSdlDevice()) {
        SDL_PauseAudioDevice(_sdlDevice, paused ? 1 : 0);
    }
}

// The order matters. Older changes go out before this frame's, sources post their changes before
// the mix so that it can include them, and the sweep comes last because mixing here applies
// commands and so frees clips and channels.
void SoundEngine::OnEndFrame() {
    ResendPending();
    for (AudioSource* owner : _channelOwners) {
        if (owner != nullptr) {
            owner->Sync();
        }
    }
    if (!UsesSdlDevice() && !_paused) {
        // Unscaled time: a paused game still sounds, as it does on a device.
        _nullSeconds += _world.GetTime().RealDeltaTime;
        // Rounding the running total keeps errors from adding up. At 48000 and 144 frames a
        // second, each needs 333.33 frames, so the targets 333, 667 and 1000 mix 333, 334 and 333.
        auto target = static_cast<std::int64_t>(std::llround(_nullSeconds * _mixer->SampleRate()));
        MixNull(target - _nullMixed);
        // Never moves back, so audio that was already mixed is not mixed twice.
        _nullMixed = std::max(_nullMixed, target);
    }
    Sweep();
}

} // namespace pw
