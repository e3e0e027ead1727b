// WAV sound files.
#include "FuzzSupport.h"

#include "platform/sound/AudioClip.h"

// Writes the input to one file, overwritten each time, and loads that as a WAV clip.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    std::string file = pw::fuzz::Folder() + "/fuzz.wav";
    pw::fuzz::Write(file, data, size);
    pw::AudioClip::FromWavFile(file, "fuzz");
    return 0;
}
