#include "platform/sound/AudioClip.h"

#include "platform/core/Log.h"
#include "platform/sound/VoiceMixer.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace pw {

PW_ASSET(AudioClip, Asset)

AudioClip::AudioClip() : _data(std::make_shared<sound::ClipData>()) {}
AudioClip::~AudioClip() = default;

const std::string& AudioClip::Name() const {
    if (!_name.empty()) {
        return _name;
    }
    _derivedName = std::filesystem::path(Path()).stem().string();
    return _derivedName;
}

int AudioClip::SampleRate() const {
    return _data->SampleRate;
}
int AudioClip::Channels() const {
    return _data->Channels;
}
std::int64_t AudioClip::Frames() const {
    return _data->Frames;
}
double AudioClip::Length() const {
    return static_cast<double>(_data->Frames) / _data->SampleRate;
}
const std::vector<float>& AudioClip::Samples() const {
    return _data->Samples;
}

void AudioClip::SetSamples(int sampleRate, int channels, std::vector<float> samples) {
    auto data = std::make_shared<sound::ClipData>();
    data->SampleRate = sampleRate;
    data->Channels = channels;
    data->Frames = static_cast<std::int64_t>(samples.size()) / channels;
    samples.resize(static_cast<std::size_t>(data->Frames * channels));
    data->Samples = std::move(samples);
    // A new block of data, never an edit of the old one: a voice may still be reading that.
    _data = std::move(data);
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
// The size the "data" chunk of a RIFF WAVE file claims, and the bytes the file holds after its
// header; false when no data chunk is found.
bool WavDataSizes(const std::string& file, std::uint64_t& claimed, std::uint64_t& held) {
    std::ifstream in(file, std::ios::binary);
    char head[12];
    if (!in.read(head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        return false;
    }
    std::uint64_t at = 12;
    std::error_code ec;
    std::uint64_t total = std::filesystem::file_size(file, ec);
    for (int chunks = 0; chunks < 64 && !ec; ++chunks) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) {
            return false;
        }
        std::uint64_t size =
            chunk[4] | (chunk[5] << 8) | (chunk[6] << 16) | (static_cast<std::uint64_t>(chunk[7]) << 24);
        at += 8;
        if (std::memcmp(chunk, "data", 4) == 0) {
            claimed = size;
            held = total > at ? total - at : 0;
            return true;
        }
        at += size + (size & 1);
        in.seekg(static_cast<std::streamoff>(at));
    }
    return false;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& file, std::string name) {
    std::uint64_t claimed = 0;
    std::uint64_t held = 0;
    if (WavDataSizes(file, claimed, held) && claimed > held) {
        Log::Warning(file + ": the WAV header claims " + std::to_string(claimed) +
                     " bytes of sound but the file holds " + std::to_string(held) +
                     "; the clip is cut short");
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &length) == nullptr) {
        Log::Error(file + ": cannot read the WAV file (" + SDL_GetError() + ")");
        return nullptr;
    }
    if (spec.freq < 1000 || spec.freq > 384000 || spec.channels == 0) {
        Log::Error(file + ": sample rate " + std::to_string(spec.freq) + " or " +
                   std::to_string(spec.channels) + " channels out of range");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    int channels = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), spec.freq) < 0) {
        Log::Error(file + ": cannot convert the WAV data (" + SDL_GetError() + ")");
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error(file + ": cannot convert the WAV data (" + SDL_GetError() + ")");
        return nullptr;
    }
    int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(name);
    clip->SetSamples(spec.freq, channels, std::move(samples));
    return clip;
}

namespace {
// .wav files load as clips named after the file.
const bool wavLoaderRegistered = [] {
    AssetDb::RegisterLoader(".wav", [](AssetDb& db, const std::string& path) -> std::shared_ptr<Asset> {
        return AudioClip::FromWavFile(db.FullPath(path), std::filesystem::path(path).stem().string());
    });
    return true;
}();
} // namespace

} // namespace pw
