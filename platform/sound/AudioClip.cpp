/*
 * Holds a sound as a shared block of samples and builds such blocks from float arrays or WAV
 * files. FromSamples and FromWavFile check their input and pass it to SetSamples, which converts
 * the floats and installs a new block through SetData. The readers take their values from Data(),
 * and Samples converts back to float. A WAV file has its chunk sizes corrected in memory before
 * SDL decodes it, and is then converted to float with one or two channels.
 */
#include "platform/sound/AudioClip.h"

#include "platform/core/Log.h"
#include "platform/sound/VoiceMixer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace pw {

PW_ASSET(AudioClip, Asset)

namespace {
std::atomic<long> liveClips{0};
} // namespace

// Starts with an empty block, so _data is set from the beginning.
AudioClip::AudioClip() : _data(std::make_shared<sound::ClipData>()) {
    ++liveClips;
}

AudioClip::~AudioClip() {
    --liveClips;
}

long AudioClip::LiveCount() {
    return liveClips.load();
}

const std::string& AudioClip::Name() const {
    if (!_name.empty()) {
        return _name;
    }
    // Kept in a member because the function returns a reference; "sounds/hit.wav" yields "hit". It
    // is worked out again on each call that finds no explicit name.
    _derivedName = std::filesystem::path(Path()).stem().string();
    return _derivedName;
}

void AudioClip::MakeSamplesNow() const {
    // Cleared before MakeSamples runs, so the flag is already down during that call.
    _samplesLater = false;
    // The samples are the clip's content, not its state: making them late changes nothing a
    // caller of a const operation can see.
    const_cast<AudioClip*>(this)->MakeSamples();
}

int AudioClip::SampleRate() const {
    return Data()->SampleRate;
}
int AudioClip::Channels() const {
    return Data()->Channels;
}
std::int64_t AudioClip::Frames() const {
    return Data()->Frames;
}
double AudioClip::Length() const {
    // Length is in seconds and counts frames, not samples: 44,100 stereo frames at 44,100 Hz last
    // 1 second though they hold 88,200 samples.
    return static_cast<double>(Data()->Frames) / Data()->SampleRate;
}
std::vector<float> AudioClip::Samples() const {
    const sound::ClipData& data = *Data();
    std::vector<float> out(data.Samples.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = data.At(i);
    }
    return out;
}

// Channels must be at least 1 because it divides the sample count; both factories pass 1 or 2. An
// incomplete last frame is dropped: 5 samples in stereo make 2 frames, and the fifth is ignored.
void AudioClip::SetSamples(int sampleRate, int channels, std::vector<float> samples) {
    auto data = std::make_shared<sound::ClipData>();
    data->SampleRate = sampleRate;
    data->Channels = channels;
    data->Frames = static_cast<std::int64_t>(samples.size()) / channels;
    data->Samples.resize(static_cast<std::size_t>(data->Frames * channels));
    std::size_t clipped = 0;
    for (std::size_t i = 0; i < data->Samples.size(); ++i) {
        // Written as a test for being in range, so a NaN, which fails both comparisons, is counted
        // too.
        clipped += samples[i] >= -1.0f && samples[i] <= 1.0f ? 0 : 1;
        data->Samples[i] = sound::ClipData::FromFloat(samples[i]);
    }
    if (clipped > 0) {
        Log::Warning("AudioClip " + Name() + ": " + std::to_string(clipped) +
                     " samples past full scale (-1..1) are clipped");
    }
    // A new block of data, never an edit of the old one: a voice may still be reading that.
    SetData(std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip " + name + ": " + std::to_string(channels) + " channels; a clip has 1 or 2");
        return nullptr;
    }
    if (sampleRate < 1000 || sampleRate > 384000) {
        Log::Error("AudioClip " + name + ": sample rate " + std::to_string(sampleRate) + " is out of range");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->SetSamples(sampleRate, channels, std::move(samples));
    return clip;
}

namespace {
// The limit also keeps the file size within the int that SDL_RWFromConstMem takes.
constexpr std::uint64_t MaxWavBytes = 64ull << 20; // minutes of sound; game clips are seconds

// The top byte is widened to unsigned before its shift, as it could otherwise reach the sign bit
// of an int. The caller makes sure that four bytes are there.
std::uint32_t Le32(const std::vector<Uint8>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void PutLe32(std::vector<Uint8>& b, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<Uint8>((v >> (8 * i)) & 0xff);
    }
}

// The decoder sizes its buffers from the chunk headers, so a header claiming more than the file
// holds is cut to what is there before the decoder sees it. Reports the data chunk it cut.
void ClampWavChunks(std::vector<Uint8>& bytes, const std::string& file) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        return;
    }
    // The RIFF size leaves out its own 8-byte header, so a 1000-byte file gets 992 whatever it
    // claimed.
    PutLe32(bytes, 4, bytes.size() - 8);
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::uint64_t claimed = Le32(bytes, at + 4);
        // The loop condition guarantees the 8 header bytes, so this cannot wrap. In a 1000-byte
        // file, a chunk at 36 claiming 5000 bytes is cut to 956.
        std::uint64_t held = bytes.size() - (at + 8);
        if (claimed > held) {
            if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
                Log::Warning(file + ": the WAV header claims " + std::to_string(claimed) +
                             " bytes of sound but the file holds " + std::to_string(held) +
                             "; the clip is cut short");
            }
            PutLe32(bytes, at + 4, held);
            claimed = held;
        }
        // RIFF pads chunks to an even length without counting the pad: a 5-byte chunk moves the
        // position by 14. A cut chunk reaches the end of the file and so ends the loop.
        at += 8 + static_cast<std::size_t>(claimed + (claimed & 1));
    }
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& file, std::string name) {
    // The size is checked before anything is read, so an oversized file costs no memory. If the
    // size cannot be had, ec skips the read and the shared error branch reports it.
    std::error_code ec;
    std::uint64_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > MaxWavBytes) {
        Log::Error(file + ": " + std::to_string(size) + " bytes is too large for a sound (at most " +
                   std::to_string(MaxWavBytes) + ")");
        return nullptr;
    }
    std::vector<Uint8> fileBytes;
    if (!ec) {
        std::ifstream in(file, std::ios::binary);
        fileBytes.resize(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(fileBytes.data()),
                     static_cast<std::streamsize>(fileBytes.size()))) {
            fileBytes.clear();
            // A short read is turned into an error code so that it takes the same path as a
            // missing file.
            ec = std::make_error_code(std::errc::io_error);
        }
    }
    if (ec) {
        Log::Error(file + ": cannot read the WAV file (" + ec.message() + ")");
        return nullptr;
    }
    if (fileBytes.size() < 12 || std::memcmp(fileBytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(fileBytes.data() + 8, "WAVE", 4) != 0) {
        Log::Error(file + ": cannot read the WAV file (not a RIFF WAVE file)");
        return nullptr;
    }
    ClampWavChunks(fileBytes, file);
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL reads from fileBytes without copying it, so the vector must outlive this call. The 1
    // makes SDL close the stream itself, on failure too.
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size())), 1, &spec,
                       &buffer, &length) == nullptr) {
        Log::Error(file + ": cannot read the WAV file (" + SDL_GetError() + ")");
        return nullptr;
    }
    if (spec.freq < 1000 || spec.freq > 384000 || spec.channels == 0) {
        Log::Error(file + ": sample rate " + std::to_string(spec.freq) + " or " +
                   std::to_string(spec.channels) + " channels out of range");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // Mono stays mono, and more than two channels are mixed down to stereo. The conversion below
    // keeps the file's sample rate.
    int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0) {
        Log::Error(file + ": cannot convert the WAV data (" + SDL_GetError() + ")");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    if (length == 0) {
        Log::Error(file + ": the WAV file holds no sound");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, which is
    // len times len_mult. For example, 1000 bytes of 16-bit mono end up as 2000 bytes, or 500
    // floats.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    // The decoded data has been copied, so SDL's buffer can go now; later returns need not free
    // it.
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error(file + ": cannot convert the WAV data (" + SDL_GetError() + ")");
        return nullptr;
    }
    // len_cvt is filled in by the conversion, so data already in the wanted form uses its original
    // length.
    int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    // The division drops trailing bytes that do not make a whole float.
    std::vector<float> samples(static_cast<std::size_t>(std::max(bytes, 0)) / sizeof(float));
    if (samples.empty()) {
        Log::Error(file + ": the WAV file holds no sound");
        return nullptr;
    }
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->SetSamples(spec.freq, channels, std::move(samples));
    return clip;
}

namespace {
// .wav files load as clips named after the file.
const bool wavLoaderRegistered = [] {
    // Registered during static initialisation; the file is opened by its full path, but the clip's
    // name comes from the content path.
    AssetDb::RegisterLoader(".wav", [](AssetDb& db, const std::string& path) -> std::shared_ptr<Asset> {
        return AudioClip::FromWavFile(db.FullPath(path), std::filesystem::path(path).stem().string());
    });
    return true;
}();
} // namespace

} // namespace pw
