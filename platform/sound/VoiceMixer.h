#pragma once

#include "platform/sound/CommandQueue.h"
#include "platform/sound/Effects.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The mixer that runs where the sound is made: on the device's callback thread, or on the game
// thread for the null device. The game posts commands; the mixer applies them at the start of
// each block. Nothing here locks or allocates after construction, and every index a command
// carries is checked before it is used: a bad one makes the command do nothing.
namespace pw::sound {

constexpr int MaxVoices = 256;
constexpr int MaxChannels = 1024;
constexpr int MaxGraphs = 16;
// Frames mixed in one go; longer requests are cut into blocks of this size.
constexpr int MaxBlock = 512;
// Commands the game may post between two mixed blocks.
constexpr std::size_t QueueSize = 8192;

// Decoded sample data of a clip: interleaved frames of one or two channels, 16 bits a sample
// (as the WAV files they mostly come from), a sample s standing for s / 32768.
struct ClipData {
    static constexpr float Unit = 1.0f / 32768.0f;
    int SampleRate = 48000;
    int Channels = 1;
    std::int64_t Frames = 0;
    std::vector<std::int16_t> Samples;

    float At(std::size_t i) const { return static_cast<float>(Samples[i]) * Unit; }
    // The nearest sample to v, which is clamped to full scale first; NaN is silence.
    static std::int16_t FromFloat(float v);
};

// One group of a mixer, as the mixer sees it.
struct Bus {
    int Parent = -1; // index in the graph; -1 feeds the output
    float Gain = 1.0f;
    float Cutoff = OpenCutoff;
    float RoomMb = ReverbOff;
    float AppliedGain = 1.0f;
    bool ReverbOn = false;
    LowPass Filter;
    std::unique_ptr<Reverb> Room; // made only for groups that can have a reverb
    std::vector<float> Buffer;    // MaxBlock frames of the left side, then MaxBlock of the right
};

// The groups of one mixer asset, children after their parents.
struct Graph {
    std::vector<Bus> Buses;
};

struct Command {
    enum class Kind : std::uint8_t { Play, StopVoice, StopChannel, Channel, Bus, AddGraph, Listener };
    Kind Type = Kind::Play;
    int Voice = 0;
    std::uint32_t Generation = 0;
    int Channel = 0;
    // Play
    const ClipData* Clip = nullptr;
    std::int64_t StartFrame = -1; // -1: at the start of the next block
    float Scale = 1.0f;
    bool Main = false;
    // Channel
    float Volume = 1.0f;
    float Pitch = 1.0f;
    float Pan = 0.0f;
    bool Loop = false;
    bool Paused = false;
    int GraphIndex = -1;
    int BusIndex = -1;
    // Bus (also GraphIndex, BusIndex) and Listener (Gain)
    float Gain = 1.0f;
    float Cutoff = OpenCutoff;
    float RoomMb = ReverbOff;
    Graph* NewGraph = nullptr;
};

class VoiceMixer {
public:
    explicit VoiceMixer(int sampleRate, std::size_t queueSize = QueueSize);

    // Game thread. False when the queue is full: the command was not taken.
    bool Post(const Command& command) { return _queue.Push(command); }
    std::uint64_t Posted() const { return _queue.Pushed(); }
    // Commands applied so far: what the mixer no longer refers to after command n is safe to free
    // once Applied() >= n.
    std::uint64_t Applied() const { return _applied.load(std::memory_order_acquire); }
    // The generation of the last voice in this slot that ended by itself.
    std::uint32_t EndedGeneration(int voice) const { return _ended[voice].load(std::memory_order_acquire); }
    std::int64_t MixedFrames() const { return _mixed.load(std::memory_order_acquire); }
    int SampleRate() const { return _rate; }
    // Only while no thread is mixing; keeps the clock's time in seconds.
    void SetSampleRate(int rate);

    // The mixing side: interleaved stereo, any number of frames.
    void Render(float* out, int frames);

private:
    struct Voice {
        const ClipData* Clip = nullptr;
        double Position = 0.0;
        std::int64_t StartFrame = -1;
        std::uint32_t Generation = 0;
        int Channel = 0;
        float Scale = 1.0f;
        float GainL = 0.0f;
        float GainR = 0.0f;
        bool Main = false;
        bool Active = false;
        bool Fresh = true;
    };
    struct Channel {
        float Volume = 1.0f;
        float Pitch = 1.0f;
        float Pan = 0.0f;
        bool Loop = false;
        bool Paused = false;
        int GraphIndex = -1;
        int BusIndex = -1;
    };

    void Apply(const Command& c);
    void RenderBlock(float* out, int frames);
    void RenderVoice(Voice& v, float* target, int frames);
    // After its low-pass: a group's reverb and volume, and its sum into its parent.
    void FinishBus(Graph& g, int index, int frames);
    // Resamples frames of the voice's clip into _left (and _right for two channels) from
    // v.Position on; returns how many it read before a clip that does not loop ended.
    int ReadVoice(Voice& v, double step, bool loop, int frames, bool& ended);
    // The left side of the block buffer a channel's voices add into; the right side follows
    // MaxBlock floats later.
    float* Target(const Channel& channel);

    int _rate;
    CommandQueue<Command> _queue;
    std::atomic<std::uint64_t> _applied{0};
    std::atomic<std::int64_t> _mixed{0};
    std::vector<Voice> _voices;
    std::vector<Channel> _channels;
    std::unique_ptr<std::atomic<std::uint32_t>[]> _ended;
    std::vector<Graph*> _graphs;
    std::vector<float> _master; // held apart like a group's buffer
    // One voice's resampled block before it is scaled into its group: MaxBlock frames a side.
    std::vector<float> _left;
    std::vector<float> _right;
    // The clip frames one run of a voice reads, as floats (see ScratchStep).
    std::vector<float> _clipFloats;
    float _listener = 1.0f;
    float _appliedListener = 1.0f;
};

} // namespace pw::sound
