// PNG pictures.
#include "FuzzSupport.h"

#include "platform/render/Texture.h"

#include <vector>

// Copies the input into a vector and decodes it as a PNG, ignoring the result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pw::fuzz::Quiet();
    std::vector<std::uint8_t> bytes(data, data + size);
    pw::Texture::DecodePng(bytes, "fuzz.png");
    return 0;
}
