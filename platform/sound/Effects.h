#pragma once

#include <array>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace pw::sound {

// Cutoffs at or above this frequency leave the sound untouched.
constexpr float OpenCutoff = 22000.0f;
// Reverb room levels at or below this many millibels switch the reverb off.
constexpr float ReverbOff = -10000.0f;

// While it lives, arithmetic on this thread treats subnormal floats as zero and never makes
// one. Feedback decaying towards silence passes through them, and many processors handle them
// a hundred times slower; flushing in hardware keeps the filter loops free of per-sample checks.
// Restores the thread's previous mode when it ends.
class FlushSubnormals {
public:
    FlushSubnormals() {
#if defined(__SSE__) || defined(__x86_64__)
        _saved = _mm_getcsr();
        _mm_setcsr(_saved | 0x8040u); // flush to zero, and inputs read as zero
#elif defined(__aarch64__)
        __asm__ __volatile__("mrs %0, fpcr" : "=r"(_saved));
        unsigned long long flushing = _saved | (1ull << 24); // FZ
        __asm__ __volatile__("msr fpcr, %0" : : "r"(flushing));
#endif
    }
    ~FlushSubnormals() {
#if defined(__SSE__) || defined(__x86_64__)
        _mm_setcsr(_saved);
#elif defined(__aarch64__)
        __asm__ __volatile__("msr fpcr, %0" : : "r"(_saved));
#endif
    }
    FlushSubnormals(const FlushSubnormals&) = delete;
    FlushSubnormals& operator=(const FlushSubnormals&) = delete;

private:
#if defined(__aarch64__)
    unsigned long long _saved = 0;
#else
    unsigned int _saved = 0;
#endif
};

// A second-order low-pass filter (Butterworth, 12 dB per octave) on interleaved stereo.
class LowPass {
public:
    // Recomputes the coefficients only when the cutoff or the rate changed.
    void SetCutoff(float hz, int sampleRate);
    bool IsOpen() const { return _open; }
    // Filters frames in place; the state carries over to the next call.
    void Process(float* stereo, int frames);
    // The same on the two sides held apart.
    void Process(float* left, float* right, int frames);
    // Filters the buffers of several filters (sides held apart, lefts[i] and rights[i] for
    // filters[i]) with exactly the result of processing each in turn. It is faster: one filter
    // waits on its own previous output every frame, several side by side overlap those waits.
    static void ProcessTogether(LowPass* const* filters, float* const* lefts, float* const* rights, int count,
                                int frames);
    void Reset();

private:
    template <int Stride> void Run(float* left, float* right, int frames);
    template <int Lanes>
    static void RunLanes(LowPass* const* filters, float* const* lefts, float* const* rights, int frames);
    void FlushState();

    float _cutoff = -1.0f;
    int _rate = 0;
    bool _open = true;
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    // Per channel: the two state values of the transposed direct form II.
    std::array<float, 2> _z1{}, _z2{};
};

// A small room reverb (four damped combs and two all-passes per channel). Its wet signal is
// added to the dry one at the room level.
class Reverb {
public:
    Reverb(int sampleRate, float decaySeconds);
    // Adds the wet signal at gain (linear) to the buffer.
    void Process(float* stereo, int frames, float gain);
    // The same on the two sides held apart.
    void Process(float* left, float* right, int frames, float gain);
    void Clear();

private:
    template <int Stride> void Run(float* left, float* right, int frames, float gain);

    struct Delay {
        std::vector<float> Buffer;
        int Index = 0;
        float Feedback = 0.5f;
        float Store = 0.0f;
    };
    std::array<Delay, 8> _combs;   // four per channel
    std::array<Delay, 4> _allpass; // two per channel
};

} // namespace pw::sound
