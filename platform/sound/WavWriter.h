#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pw::sound {

// Streams 16-bit PCM stereo frames into a WAV file; the sizes in the header are written when
// the file is closed, so a long headless run never holds its whole mix in memory.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::string& path, int sampleRate);
    bool IsOpen() const { return _file != nullptr; }
    void Write(const float* stereo, int frames);
    void Close();

private:
    std::FILE* _file = nullptr;
    std::uint32_t _dataBytes = 0;
    int _rate = 48000;
};

} // namespace pw::sound
