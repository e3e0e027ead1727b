/*
 * Turns float stereo into 16-bit samples and streams them to a WAV file. Open writes a header with
 * a data size of zero, Write appends samples and counts their bytes, and Close returns to the
 * start to write the header again with the real size. Until then the header says the file holds no
 * sound.
 */
#include "platform/sound/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pw::sound {

namespace {
// WAV numbers are stored low byte first: 0x1234 becomes 34 12.
void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
    }
}
void Header(unsigned char* h, int rate, std::uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // PCM
    Put16(h + 22, 2);
    Put32(h + 24, static_cast<std::uint32_t>(rate));
    // Bytes per second, with two channels of two bytes per frame: 192000 at 48000 Hz.
    Put32(h + 28, static_cast<std::uint32_t>(rate) * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}
} // namespace

bool WavWriter::Open(const std::string& path, int sampleRate) {
    Close();
    _file = std::fopen(path.c_str(), "wb");
    if (_file == nullptr) {
        return false;
    }
    unsigned char h[44];
    Header(h, sampleRate, 0);
    std::fwrite(h, 1, sizeof h, _file);
    _dataBytes = 0;
    // The rate goes back in at close with the sizes.
    _rate = sampleRate;
    return true;
}

void WavWriter::Write(const float* stereo, int frames) {
    if (_file == nullptr) {
        return;
    }
    unsigned char buffer[4096];
    int n = 0;
    for (int i = 0; i < 2 * frames; ++i) {
        float s = std::clamp(stereo[i], -1.0f, 1.0f);
        Put16(buffer + n, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
        n += 2;
        // Each sample adds two bytes, so n meets the even buffer size exactly, after 1024 frames.
        if (n == sizeof buffer) {
            std::fwrite(buffer, 1, static_cast<std::size_t>(n), _file);
            n = 0;
        }
    }
    std::fwrite(buffer, 1, static_cast<std::size_t>(n), _file);
    _dataBytes += static_cast<std::uint32_t>(frames) * 4;
}

void WavWriter::Close() {
    if (_file == nullptr) {
        return;
    }
    unsigned char h[44];
    Header(h, _rate, _dataBytes);
    std::fseek(_file, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, _file);
    std::fclose(_file);
    _file = nullptr;
}

} // namespace pw::sound
