#pragma once

#include "platform/core/World.h"
#include "platform/sound/AudioMixer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pw {

class AudioClip;
class AudioSource;

namespace sound {
class VoiceMixer;
class WavWriter;
struct ClipData;
struct Graph;
struct Command;
} // namespace sound

// The world's sound: it owns the mixer, the device that plays the mix and the audio clock.
// Get it with world.Get<SoundEngine>(); sound sources reach it themselves.
//
// The game thread never waits for the mixer: sources and mixer assets post their changes to it
// through a fixed queue, and it reports back through a few atomic counters. A new engine mixes
// on the null device at 48000 Hz until another device is opened.
//
// When the queue is full a command is not taken, and the caller learns it: a play that was not
// taken does not play (the source is not playing), a stop is kept and posted before anything
// else once there is room (the clip's data stays alive until the mixer has seen it), and changed
// settings of sources, mixer groups and the listener are sent again at the end of the frame. The
// first refusal of a run of them logs one warning.
class SoundEngine : public Service {
public:
    // After drawing: a frame's sound is mixed once everything in it has played.
    static constexpr int ServicePriority = 600;

    static constexpr int DefaultSampleRate = 48000;

    explicit SoundEngine(World& world);
    ~SoundEngine() override;
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // The null device mixes on the game thread at the end of each frame exactly as many frames
    // as the frame lasted in unscaled time (800 at 48000 Hz for a 1/60 s frame), so the audio
    // clock and scheduled starts behave as on a real device. Closes the device in use.
    bool OpenNullDevice(int sampleRate = DefaultSampleRate);
    // The system's sound device through SDL, mixing on SDL's callback thread (at the device's
    // rate when it differs). When no device opens, logs a warning and keeps the null device;
    // returns whether the SDL device is in use.
    bool OpenSdlDevice(int sampleRate = DefaultSampleRate);
    // Closes the device and finishes the output file; the null device takes over again, so the
    // game may keep running.
    void Close();
    bool UsesSdlDevice() const { return _sdlDevice != 0; }

    // Writes what the null device mixes into a 16-bit stereo WAV file from now on (the sizes are
    // completed at Close or when the engine ends). False after logging when it cannot be written.
    bool SetOutputFile(const std::string& path);

    int SampleRate() const;
    // The audio clock in seconds: the frames mixed so far over the rate. It moves only by mixing.
    double AudioTime() const;
    std::int64_t MixedFrames() const;

    // Holds the whole mix (the window lost focus): the device plays nothing and the null device
    // mixes nothing, so the audio clock stands still; unpausing goes on where it stopped.
    void SetPaused(bool paused);
    bool IsPaused() const { return _paused; }

    // The listener's volume over the whole mix, 0..1 (values beyond act as the nearer limit).
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return _listenerVolume; }

    // Keeps every stereo frame the null device mixes from now on (interleaved left, right), for
    // tests and tools; off by default. Switching it on empties the buffer.
    void SetCapture(bool capture);
    const std::vector<float>& Captured() const { return _captured; }
    // The clock frame of the first captured frame.
    std::int64_t CaptureStart() const { return _captureStart; }

    // Voices that sound or wait for their scheduled start.
    int PlayingVoiceCount() const;

    // Replaces the command queue by one of this many commands (rounded up to a power of two).
    // Only before anything was posted and without a device: false otherwise. Tests use a tiny
    // queue to see what happens when it is full.
    bool SetQueueSize(std::size_t commands);

    void OnEndFrame() override;

private:
    friend class AudioSource;
    friend class AudioMixer;

    struct ChannelState {
        float Volume = 1.0f;
        float Pitch = 1.0f;
        float Pan = 0.0f;
        bool Loop = false;
        bool Paused = false;
        int Graph = -1;
        int Bus = -1;
        bool operator==(const ChannelState&) const = default;
    };
    struct VoiceSlot {
        std::uint32_t Generation = 0;
        int Channel = -1;
        bool Active = false;
        // Stopped by the game, but the mixer has not been told yet: Clip stays alive.
        bool StopPending = false;
        std::shared_ptr<const sound::ClipData> Clip;
    };
    // A stop the full queue did not take, posted before any later command.
    struct PendingStop {
        int Voice = -1; // a voice, or -1 for every voice of Channel
        int Channel = -1;
        bool Close = false; // the channel is let go once the mixer has seen the stop
    };

    // For sources. Sending returns false when the queue did not take it (send again later).
    int OpenChannel(AudioSource& owner);
    void CloseChannel(int channel);
    bool SendChannel(int channel, const ChannelState& state);
    // Returns the voice (and its generation), or -1 when every voice is busy, the clip is empty
    // or the queue is full.
    int StartVoice(int channel, const AudioClip& clip, std::int64_t startFrame, float scale, bool main,
                   std::uint32_t& generation);
    // False when the mixer is told later (the stop waits for room in the queue).
    bool StopVoice(int voice, std::uint32_t generation);
    bool StopChannel(int channel);
    bool IsVoiceBusy(int voice, std::uint32_t generation) const;
    bool IsChannelBusy(int channel, int exceptVoice) const;
    // The graph number of a mixer, attaching it on first use; -1 when no more fit.
    int GraphOf(const std::shared_ptr<AudioMixer>& mixer);

    // For mixers.
    bool SendGroup(int graph, int group, const AudioMixer::GroupState& state);

    // Posts the waiting stops first, then the command; false when the queue did not take it.
    bool Post(const sound::Command& command);
    bool PostStop(const PendingStop& stop);
    bool FlushPendingStops();
    void ResendPending();
    void Retire(std::shared_ptr<const sound::ClipData> clip);
    void Sweep();
    void MixNull(std::int64_t frames);
    void CloseSdl();

    World& _world;
    std::unique_ptr<sound::VoiceMixer> _mixer;
    std::unique_ptr<sound::WavWriter> _output;
    std::uint32_t _sdlDevice = 0;
    bool _paused = false;
    double _nullSeconds = 0.0;
    std::int64_t _nullMixed = 0;
    float _listenerVolume = 1.0f;
    bool _capture = false;
    bool _queueFullReported = false;
    bool _listenerPending = false;
    std::vector<PendingStop> _pendingStops;
    std::vector<std::pair<int, int>> _pendingGroups; // (graph, group) to send again
    bool _voicesFullReported = false;
    std::vector<float> _captured;
    std::int64_t _captureStart = 0;
    std::vector<float> _scratch;

    std::vector<VoiceSlot> _voices;
    int _nextVoice = 0;
    std::vector<AudioSource*> _channelOwners;
    std::vector<int> _freeChannels;
    // Channels closed but not yet let go by the mixer: (command count, channel).
    std::vector<std::pair<std::uint64_t, int>> _closingChannels;
    // Clip data the mixer may still read: (command count, data).
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const sound::ClipData>>> _retired;
    std::vector<std::shared_ptr<AudioMixer>> _mixers;
    std::vector<std::unique_ptr<sound::Graph>> _graphs;
};

} // namespace pw
