// Pictures from a mutated file: the decoder never sizes a buffer from a claim the file cannot back.
#include "support/TestWorld.h"

#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

TEST(PictureLimits, AChunkClaimingMoreThanTheFileOrAHugePictureIsRefused) {
    struct Case {
        std::string Png;
        const char* Error;
    };
    const Case cases[] = {
        // Found by fuzzing: a second data chunk claims 1.1 GB in a file of 100 bytes.
        {std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00"
                     "\x00\x00\x02\x08\x06\x00\x00\x00\x72\x96\x0d\x24\x00\x00\x00\x10\x49\x44\x41\x54\x78"
                     "\x9c\x63\xf8\xf0\x1f\x0a\x21\x14\x00\x45\xcc\x07\xf9\x66\xcb\xff\x38\x00\x00\x46\x00"
                     "\x49\x45\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x0a\x21\x14\x00\x45\xcc\x07"
                     "\xf9\x66\xcb\xff\x39\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x07\x82",
                     100),
         "Texture: found.png has a chunk claiming 1174423877 bytes, more than the file holds"},
        // A whole picture of 8192 x 8192: 256 MB to decode.
        {std::string(
             "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x20\x00\x00\x00\x20"
             "\x00\x08\x06\x00\x00\x00\x72\xaa\xca\x59\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x60\xa0"
             "\x0c\x00\x00\x00\x40\x00\x01\xb7\x34\x7c\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
             69),
         "Texture: found.png claims 8192x8192 pixels; a picture has at most 16384 a side and 32 Mi in all"},
        // Found by fuzzing: a PNM header (333 x 33, 16-bit) over one byte of data made the decoder
        // library read past the file; only PNG is read.
        {std::string("P6333\n33\n3337*"), "Texture: found.png is not a readable picture (not a PNG)"},
        {std::string("\x89PNG"), "Texture: found.png is not a readable picture (not a PNG)"},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        EXPECT_EQ(Texture::DecodePng(std::vector<std::uint8_t>(c.Png.begin(), c.Png.end()), "found.png"),
                  nullptr);
        EXPECT_TRUE(log.Has(LogLevel::Error, c.Error)) << c.Error;
    }
}

} // namespace
} // namespace pw
