/*
 * Turns a recipe of layered parts into one mono clip of samples, or reads those samples back from
 * the clip cache. Prepare works on copies of the rate and length, marks the parts that pass their
 * checks and derives the cache key; MakeSamples relies on all of that, so Prepare has to run first
 * and again after a field changes. On a cache miss each accepted part is built in its own buffer,
 * shaped by its envelope and added to the shared output. Random draws come from a generator seeded
 * per part, so the order of the draws is part of the sound.
 */
#include "platform/sound/GeneratedClip.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sound/ClipCache.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace pw {

PW_ASSET(GeneratedClip, AudioClip)

void GeneratedClip::Part::Describe(RecordBuilder<Part>& r) {
    r.Field("Kind", &Part::Kind)
        .Field("Wave", &Part::Wave)
        .Field("Start", &Part::Start)
        .Field("Duration", &Part::Duration)
        .Field("Frequency", &Part::Frequency)
        .Field("EndFrequency", &Part::EndFrequency)
        .Field("Volume", &Part::Volume)
        .Field("Attack", &Part::Attack)
        .Field("Release", &Part::Release)
        .Field("Cutoff", &Part::Cutoff)
        .Field("SyllableRate", &Part::SyllableRate)
        .Field("PitchSpread", &Part::PitchSpread)
        .Field("Seed", &Part::Seed);
}

// The fields named here also feed the cache key in Prepare. A field that shapes the sound but is
// not described would let two different recipes share one set of kept samples.
void GeneratedClip::Describe(TypeBuilder<GeneratedClip>& t) {
    t.Field("Name", &GeneratedClip::_name)
        .Field("Rate", &GeneratedClip::Rate)
        .Field("Seconds", &GeneratedClip::Seconds)
        .Field("Parts", &GeneratedClip::Parts);
}

void GeneratedClip::OnLoaded() {
    Prepare();
    MakeSamplesLater();
}

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// The recipe's own random numbers: a clip must sound the same in every run, and making it must
// not move the game's seeded draws.
class PartRandom {
public:
    // The state must not be zero, because the xor and shift steps would then give zero for ever. A
    // sign-extended int has upper 32 bits that are all zeros or all ones, so no seed can cancel
    // this constant.
    explicit PartRandom(int seed) : _state(0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(seed)) {}
    // Uniform in [-1, 1].
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        // The top 53 bits fill a double exactly, giving 0 up to just below 1, then -1 up to just
        // below 1. The narrowing to float may still round up to exactly 1.
        return static_cast<float>(static_cast<double>(_state >> 11) / static_cast<double>(1ull << 53) * 2.0 -
                                  1.0);
    }

private:
    std::uint64_t _state;
};

// The phase counts cycles, not radians, and may grow without limit since only its fraction is
// used. At a phase of 2.25 the fraction is 0.25, which gives 1 for the sine and the square, 0 for
// the triangle and -0.5 for the saw.
float WaveAt(GeneratedClip::Waveform wave, double phase) {
    double x = phase - std::floor(phase); // 0..1 through one cycle
    switch (wave) {
    case GeneratedClip::Waveform::Square:
        return x < 0.5 ? 1.0f : -1.0f;
    case GeneratedClip::Waveform::Triangle:
        return static_cast<float>(x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x);
    case GeneratedClip::Waveform::Saw:
        return static_cast<float>(2.0 * x - 1.0);
    case GeneratedClip::Waveform::Sine:
        break;
    }
    return static_cast<float>(std::sin(TwoPi * x));
}

// A band-pass resonator for the babble's formants (constant 0 dB peak).
struct BandPass {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    // Changes only the coefficients and keeps z1 and z2, so a ringing filter moves to its new
    // frequency without being cut off. A higher q narrows the band: 800 Hz at q 5 passes a band
    // about 160 Hz wide.
    void Set(double hz, double q, int rate) {
        double w0 = TwoPi * hz / rate;
        double alpha = std::sin(w0) / (2.0 * q);
        double a0 = 1.0 + alpha;
        b0 = static_cast<float>(alpha / a0);
        b2 = -b0;
        a1 = static_cast<float>(-2.0 * std::cos(w0) / a0);
        a2 = static_cast<float>((1.0 - alpha) / a0);
    }
    float Run(float x) {
        float y = b0 * x + z1;
        // z1 must take the old z2 before the next line replaces it. The middle input coefficient
        // of this filter is zero, so no b1 term appears.
        z1 = -a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Scales the loudest sample, of either sign, to the given peak. An empty or silent buffer is left
// alone, which avoids a division by zero.
void Normalise(std::vector<float>& samples, float peak) {
    float top = 0.0f;
    for (float s : samples) {
        top = std::max(top, std::abs(s));
    }
    if (top > 0.0f) {
        for (float& s : samples) {
            s *= peak / top;
        }
    }
}

} // namespace

bool GeneratedClip::CheckPart(const Part& part, int index) const {
    auto fail = [&](const std::string& why) {
        Log::Error(Path() + ": Parts[" + std::to_string(index) + "]: " + why + "; the part is left out");
        return false;
    };
    auto within = [](float v, float low, float high) { return v >= low && v <= high; }; // false for NaN
    // Written as a negated test so that NaN fails too.
    if (!(part.Duration > 0.0f)) {
        return fail("Duration must be above 0");
    }
    // A negative Start counts as 0, as it does in AddPart: Start -2 with Duration 3 ends at second
    // 3. Start 599.5 with Duration 0.5 just fits; a Duration of 0.6 does not. An infinite Duration
    // also fails the sum, so the frame counts in AddPart stay bounded.
    if (!within(part.Start, -MaxSeconds, MaxSeconds) ||
        !(std::max(0.0f, part.Start) + part.Duration <= MaxSeconds)) {
        return fail("Start and Duration must end within " + std::to_string(static_cast<int>(MaxSeconds)) +
                    " seconds");
    }
    // Frequency is checked for every kind, even Noise, which does not use it. The lower bound
    // keeps the chirp's ratio from dividing by zero.
    if (!within(part.Frequency, 1e-3f, MaxFrequency) ||
        (part.Kind == PartKind::Chirp && !within(part.EndFrequency, 1e-3f, MaxFrequency))) {
        return fail("frequencies must be above 0 and at most " +
                    std::to_string(static_cast<int>(MaxFrequency)) + " Hz");
    }
    if (part.Kind == PartKind::Babble && !within(part.SyllableRate, 1e-3f, MaxSyllableRate)) {
        return fail("SyllableRate must be above 0 and at most " +
                    std::to_string(static_cast<int>(MaxSyllableRate)));
    }
    // A spread of 48 semitones is four octaves, so a syllable's pitch stays within a factor of 16
    // of the base pitch.
    if (!std::isfinite(part.Volume) || !std::isfinite(part.Attack) || !std::isfinite(part.Release) ||
        !std::isfinite(part.Cutoff) || !std::isfinite(part.PitchSpread) ||
        std::fabs(part.PitchSpread) > 48.0f) {
        return fail("Volume, Attack, Release, Cutoff and PitchSpread must be numbers in range");
    }
    return true;
}

void GeneratedClip::AddPart(const Part& part, std::vector<float>& out, int rate) const {
    // Times become whole frames by rounding. At 48000, Start 0.05 and Duration 0.15 give first
    // 2400 and count 7200, so the part ends at frame 9600.
    auto first = static_cast<std::size_t>(std::llround(std::max(0.0f, part.Start) * rate));
    auto count = static_cast<std::size_t>(std::llround(part.Duration * rate));
    std::vector<float> samples(count, 0.0f);
    PartRandom random(part.Seed);

    switch (part.Kind) {
    case PartKind::Tone:
    case PartKind::Chirp: {
        double phase = 0.0;
        // A tone is a chirp with ratio 1. The exponent runs from 0 towards 1, so a glide from 900
        // to 300 Hz passes about 520 Hz half way, an equal musical interval from both ends.
        double ratio = part.Kind == PartKind::Chirp ? part.EndFrequency / part.Frequency : 1.0;
        for (std::size_t i = 0; i < count; ++i) {
            samples[i] = WaveAt(part.Wave, phase) * part.Volume;
            double f = part.Frequency * std::pow(ratio, static_cast<double>(i) / static_cast<double>(count));
            // Adding up the phase step by step keeps the wave continuous while the frequency
            // moves; computing it from the current frequency times the time would bend the glide.
            phase += f / rate;
        }
        break;
    }
    case PartKind::Noise: {
        // The share of each new draw that the filter takes in. Cutoff 3000 at 48000 gives 1 -
        // exp(-0.393), about 0.32; a share of 1 passes the draws through. Cutoffs below 1 Hz are
        // raised to 1, so the share never reaches zero.
        float a = part.Cutoff >= 22000.0f
                      ? 1.0f
                      : static_cast<float>(1.0 - std::exp(-TwoPi * std::max(part.Cutoff, 1.0f) / rate));
        float y = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            y += a * (random.Next() - y);
            samples[i] = y;
        }
        // The low-pass weakens the noise by an amount that depends on Cutoff, so Volume is applied
        // as a peak afterwards. The envelope comes later and can lower that peak.
        Normalise(samples, part.Volume);
        break;
    }
    case PartKind::Babble: {
        // Vowel formants (F1, F2) in Hz.
        constexpr std::array<std::array<double, 2>, 5> vowels{
            {{800, 1200}, {400, 2200}, {300, 2700}, {500, 900}, {350, 800}}};
        // Whole syllables only, so that a looped babble ends where it starts: in silence.
        auto syllables =
            static_cast<std::size_t>(std::max(1.0f, std::round(part.Duration * part.SyllableRate)));
        // One second at 48000 with 6 syllables gives 8000 frames each: the source sounds for the
        // first 6000 and rests for 2000. The minimum of 1 keeps the remainder below from dividing
        // by zero.
        std::size_t perSyllable = std::max<std::size_t>(1, count / syllables);
        BandPass f1, f2;
        double phase = 0.0;
        double pitch = part.Frequency;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t k = i % perSyllable;
            if (k == 0) {
                // The pitch is drawn before the vowel; swapping the two draws would change every
                // babble. With a spread of 3 semitones, 440 Hz lands between about 370 and 523 Hz.
                pitch = part.Frequency * std::pow(2.0, random.Next() * part.PitchSpread / 12.0);
                // A draw in [-1, 1] maps to 0..4.999, so even a draw of exactly 1 truncates to 4,
                // the last vowel.
                auto vowel = static_cast<std::size_t>((random.Next() + 1.0f) * 0.5f * 4.999f);
                f1.Set(vowels[vowel][0], 5.0, rate);
                f2.Set(vowels[vowel][1], 8.0, rate);
            }
            // Three quarters of each syllable sound, under a raised-sine bump; the rest is a pause.
            double x = static_cast<double>(k) / (0.75 * static_cast<double>(perSyllable));
            double bump = x < 1.0 ? std::sin(std::numbers::pi * x) : 0.0;
            float source = WaveAt(part.Wave, phase) * static_cast<float>(bump * bump);
            samples[i] = f1.Run(source) + 0.6f * f2.Run(source);
            // The phase runs on across syllables and pauses; only its speed changes with the
            // pitch.
            phase += pitch / rate;
        }
        Normalise(samples, part.Volume);
        break;
    }
    }

    auto attack = static_cast<double>(std::max(0.0f, part.Attack)) * rate;
    auto release = static_cast<double>(std::max(0.0f, part.Release)) * rate;
    // The first frame has gain 0 if there is an attack, and the last has 1 / release, since
    // fromEnd counts down to 1. Where the ramps overlap the lower one wins: 4800 frames with two
    // ramps of 3840 peak at 0.625 in the middle.
    for (std::size_t i = 0; i < count; ++i) {
        double g = 1.0;
        if (attack > 0.0 && static_cast<double>(i) < attack) {
            g = static_cast<double>(i) / attack;
        }
        double fromEnd = static_cast<double>(count - i);
        if (release > 0.0 && fromEnd < release) {
            g = std::min(g, fromEnd / release);
        }
        samples[i] *= static_cast<float>(g);
    }
    // The output only grows here, so a part that ends early never cuts off a longer one.
    // Overlapping parts are summed without a limit on the result.
    if (out.size() < first + count) {
        out.resize(first + count, 0.0f);
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[first + i] += samples[i];
    }
}

namespace {
// Counts clips that were made, not those read from the cache. It is atomic so that no count is
// lost if clips are made on several threads.
std::atomic<int> g_synthesised{0};
} // namespace

int GeneratedClip::SynthesisedCount() {
    return g_synthesised.load();
}

void GeneratedClip::Prepare() {
    _rate = Rate;
    if (_rate < 8000 || _rate > 192000) {
        Log::Error(Path() + ": Rate " + std::to_string(Rate) + " is out of 8000..192000; 48000 is used");
        _rate = 48000;
    }
    _seconds = Seconds;
    // The negated test sends NaN down this path as well.
    if (!(_seconds >= 0.0f && _seconds <= MaxSeconds)) {
        Log::Error(Path() + ": Seconds " + std::to_string(Seconds) + " is out of 0.." +
                   std::to_string(static_cast<int>(MaxSeconds)) + "; the clip ends with its last part");
        _seconds = 0.0f;
    }
    // Matches Parts by index, so Parts must keep its size and order until MakeSamples has run.
    _partUsed.assign(Parts.size(), false);
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        _partUsed[i] = CheckPart(Parts[i], static_cast<int>(i));
    }
    // The samples are kept by what makes them: the recipe (not the clip's name) and the making
    // code's version, so that every build of this file starts afresh and a change to how sounds
    // are made never meets samples kept by an older one.
    Value description;
    WriteContext wc;
    // The key is built from the fields as written, not from the corrected copies. A clip with a
    // bad Rate therefore has another key than one that asks for 48000, though both are made at
    // 48000.
    for (const FieldInfo& field : GetType().Fields) {
        if (field.Name != "Name") {
            description[field.Name] = field.Write(*this, wc);
        }
    }
    description["version"] = __DATE__ " " __TIME__;
    _cacheKey = ClipCache::KeyOf(description.dump());
    World* world = World::Current();
    // Copied here so that MakeSamples needs no access to the world.
    _cacheDir = world != nullptr ? world->Options().ClipCacheDir : std::string();
}

void GeneratedClip::MakeSamples() {
    ClipCache cache(_cacheDir);
    if (auto kept = cache.Find(_cacheKey)) {
        SetData(std::move(kept));
        _synthesised = false;
        return;
    }
    std::vector<float> out;
    // Fills the full length with silence first, so a clip whose parts end early still lasts
    // Seconds. Two seconds at 48000 start as 96000 zeros.
    if (_seconds > 0.0f) {
        out.assign(static_cast<std::size_t>(std::llround(_seconds * _rate)), 0.0f);
    }
    for (std::size_t i = 0; i < Parts.size(); ++i) {
        if (_partUsed[i]) {
            AddPart(Parts[i], out, _rate);
        }
    }
    // Parts that run past the end have lengthened the buffer; this cuts it back to the fixed
    // length, even in the middle of a release.
    if (_seconds > 0.0f) {
        out.resize(static_cast<std::size_t>(std::llround(_seconds * _rate)));
    }
    SetSamples(_rate, 1, std::move(out));
    _synthesised = true;
    ++g_synthesised;
    // Comes after SetSamples because the cache is given the finished data from Data().
    cache.Keep(_cacheKey, Data());
}

// Does at once what loading puts off. The cache is still asked first, so WasSynthesised can be
// false afterwards.
void GeneratedClip::Generate() {
    Prepare();
    MakeSamples();
}

} // namespace pw
