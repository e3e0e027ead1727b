/*
 * Keeps a picture as bytes in memory and tracks what has still to reach the GPU: edits change the
 * buffer alone, and Apply or ApplyRect then raise the version and mark the whole picture or a
 * rectangle as pending. A deferred texture starts without a buffer; pixel access goes through
 * Materialise, which runs the stored function when the bytes are absent. PNG files come in through
 * LoadPng and DecodePng, which builds its result with Create, and go out through EncodePng. Init
 * sets size, format and pending state together, so Create and CreateDeferred both rely on it.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/render/GpuDevice.h"

#include <stb/stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>

namespace pw {

PW_ASSET(Texture, Asset)

namespace {

// Clamping comes first so the cast cannot wrap, and lround takes the nearest step: 0.5 becomes
// 127.5, is stored as 128 and reads back as about 0.502.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// PNG stores its numbers high byte first: 1280 goes out as 0, 0, 5, 0.
void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

// A PNG chunk: its length, type and data, then the CRC of type and data.
void AppendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
                 std::size_t size) {
    // The length counts the data alone, without type or CRC, so IEND writes 0.
    AppendBigEndian(out, static_cast<std::uint32_t>(size));
    // Taken after the length is written, which keeps those four bytes out of the CRC.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation; nothing reads its value.
const bool g_pngLoader = [] {
    AssetDb::RegisterLoader(".png", [](AssetDb& db, const std::string& path) -> std::shared_ptr<Asset> {
        return Texture::LoadPng(db.FullPath(path));
    });
    return true;
}();

// Atomic so that the count stays exact when textures are made and released on different threads.
std::atomic<long> liveTextures{0};

} // namespace

Texture::Texture() {
    ++liveTextures;
}

long Texture::LiveCount() {
    return liveTextures.load();
}

Texture::~Texture() {
    --liveTextures;
    // The GL texture is queued for deletion rather than deleted here, with the generation recorded
    // by SetGpuHandle. A texture that was never uploaded has name 0 and nothing to release.
    if (_gpu != 0) {
        GpuDevice::QueueDelete(_gpu, 0, 0, _gpuGeneration);
    }
}

bool Texture::Init(int width, int height, TextureFormat format, bool allocate) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Error("Texture: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    // A new size ends any earlier deferral. CreateDeferred therefore has to store its function
    // after Init, or it would be lost here.
    _make.reset();
    _width = width;
    _height = height;
    _format = format;
    if (allocate) {
        // BytesPerPixel reads _format, so the format must already be set: 100x50 takes 20,000
        // bytes as RGBA8 and 15,000 as RGB8.
        _pixels.assign(static_cast<std::size_t>(width) * height * BytesPerPixel(), 0);
    } else {
        _pixels.clear();
    }
    ++_version;
    _pendingWhole = true;
    return true;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format) {
    auto texture = std::make_shared<Texture>();
    if (!texture->Init(width, height, format)) {
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture> Texture::CreateDeferred(int width, int height, std::function<void(Texture&)> make) {
    auto texture = std::make_shared<Texture>();
    // An empty function is refused before Init runs, so that case returns nullptr without a log
    // line.
    if (!make || !texture->Init(width, height, TextureFormat::RGBA8, false)) {
        return nullptr;
    }
    texture->_make = std::make_shared<std::function<void(Texture&)>>(std::move(make));
    return texture;
}

// Reached through Materialise, which has checked that _make is set and the buffer empty. The
// buffer is sized before the function runs, so SetPixel and Fill work inside it, and _making tells
// Apply and ApplyRect that the call comes from there.
void Texture::MakePixels() const {
    // The texture was made non-const (Create*), so its pixels may be written here.
    auto& self = const_cast<Texture&>(*this);
    std::shared_ptr<std::function<void(Texture&)>> make = _make; // make may Apply, ending deferral
    _making = true;
    _pixels.assign(static_cast<std::size_t>(_width) * _height * BytesPerPixel(), 0);
    (*make)(self);
    _making = false;
}

std::shared_ptr<Texture> Texture::DecodePng(const std::vector<std::uint8_t>& bytes,
                                            const std::string& source) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The decoder sizes its buffers from the chunk lengths and the header: a chunk claiming more
    // than the file holds, or a picture too large, is refused before any of that is allocated.
    // Only PNG is read: the decoder library also takes other formats (PNM, BMP, TGA, ...), whose
    // readers are not needed and fault on some malformed files.
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) {
        Log::Error("Texture: " + source + " is not a readable picture (not a PNG)");
        return nullptr;
    }
    {
        // A chunk takes 12 bytes besides its data: length, type and CRC. An IHDR of 13 data bytes
        // thus moves the position from 8 to 33. Each step is checked against the bytes left, so
        // the position never passes the end and the subtraction cannot wrap.
        std::size_t at = 8;
        while (at + 8 <= bytes.size()) {
            std::uint64_t length = (static_cast<std::uint64_t>(bytes[at]) << 24) | (bytes[at + 1] << 16) |
                                   (bytes[at + 2] << 8) | bytes[at + 3];
            if (length + 12 > bytes.size() - at) {
                Log::Error("Texture: " + source + " has a chunk claiming " + std::to_string(length) +
                           " bytes, more than the file holds");
                return nullptr;
            }
            at += static_cast<std::size_t>(length) + 12;
        }
    }
    // The area limit is separate from the side limit: 8192x4096 just fits, while 16384x16384
    // passes on both sides and is refused for its area.
    constexpr long long largestPixels = 32ll << 20;
    // When the header cannot be read at all, this test is skipped and the load below reports the
    // failure.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) != 0 &&
        (w > 16384 || h > 16384 || static_cast<long long>(w) * h > largestPixels)) {
        Log::Error("Texture: " + source + " claims " + std::to_string(w) + "x" + std::to_string(h) +
                   " pixels; a picture has at most 16384 a side and 32 Mi in all");
        return nullptr;
    }
    // STBI_rgb_alpha forces four bytes a pixel whatever the file holds; channels receives the
    // file's own count, so the copy below uses 4 instead.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels,
                                          STBI_rgb_alpha);
    if (data == nullptr) {
        Log::Error("Texture: " + source + " is not a readable picture (" + stbi_failure_reason() + ")");
        return nullptr;
    }
    auto texture = Create(w, h, TextureFormat::RGBA8);
    if (texture) {
        std::copy(data, data + static_cast<std::size_t>(w) * h * 4, texture->_pixels.begin());
    }
    // Freed even when Create failed, because the decoder's buffer belongs to this function either
    // way.
    stbi_image_free(data);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Texture: cannot open " + file);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(bytes, file);
}

void Texture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // Materialise fills a deferred buffer. If it is still empty afterwards, the CPU copy was
    // dropped and there is nothing to write to.
    if (_pixels.empty() && (Materialise(), _pixels.empty())) {
        return;
    }
    std::size_t at = (static_cast<std::size_t>(y) * _width + x) * BytesPerPixel();
    _pixels[at] = ToByte(color.r);
    _pixels[at + 1] = ToByte(color.g);
    _pixels[at + 2] = ToByte(color.b);
    if (_format == TextureFormat::RGBA8) {
        _pixels[at + 3] = ToByte(color.a);
    }
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color::Clear();
    }
    if (_pixels.empty() && (Materialise(), _pixels.empty())) {
        return Color::Clear();
    }
    std::size_t at = (static_cast<std::size_t>(y) * _width + x) * BytesPerPixel();
    // RGB8 has no fourth byte, and reading one would land in the next pixel or past the end.
    float a = _format == TextureFormat::RGBA8 ? _pixels[at + 3] / 255.0f : 1.0f;
    return {_pixels[at] / 255.0f, _pixels[at + 1] / 255.0f, _pixels[at + 2] / 255.0f, a};
}

void Texture::Fill(const Color& color) {
    if (Pixels().empty()) {
        return;
    }
    std::uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    int bpp = BytesPerPixel();
    // Steps a whole pixel at a time and copies bpp bytes, so the alpha byte is left out for RGB8.
    for (std::size_t i = 0; i < _pixels.size(); i += static_cast<std::size_t>(bpp)) {
        std::copy(bytes, bytes + bpp, _pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Texture::Apply(bool dropCpuCopy) {
    // The pixels are the caller's from now on, not made again.
    if (!_making) {
        // Must come before the reset: without the function, a buffer not yet made would stay
        // empty. While the function itself is running both steps are skipped, so the texture
        // remains deferred.
        Materialise();
        _make.reset();
    }
    ++_version;
    _dropAfterUpload = dropCpuCopy;
    _pendingWhole = true;
}

// Clipping moves the edges, not just the origin: x -5 with width 10 marks columns 0 to 4. A
// rectangle wholly outside returns before the version changes, so it causes no upload.
void Texture::ApplyRect(int x, int y, int width, int height) {
    int x0 = std::max(x, 0);
    int y0 = std::max(y, 0);
    int x1 = std::min(x + width, _width);
    int y1 = std::min(y + height, _height);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    if (!_making) {
        Materialise();
        _make.reset();
    }
    ++_version;
    // Cancels a drop requested by an earlier Apply, so later partial edits still have a buffer to
    // work on.
    _dropAfterUpload = false;
    // A pending whole upload already covers this rectangle.
    if (_pendingWhole) {
        return;
    }
    if (!_pendingRect) {
        _rectX0 = x0;
        _rectY0 = y0;
        _rectX1 = x1;
        _rectY1 = y1;
        _pendingRect = true;
        return;
    }
    // The union may hold untouched pixels: (0, 0) to (10, 10) joined with (20, 20) to (30, 30)
    // uploads 900 pixels for 200 changed ones.
    _rectX0 = std::min(_rectX0, x0);
    _rectY0 = std::min(_rectY0, y0);
    _rectX1 = std::max(_rectX1, x1);
    _rectY1 = std::max(_rectY1, y1);
}

bool Texture::PendingRect(int& x, int& y, int& width, int& height) const {
    if (_pendingWhole || !_pendingRect) {
        return false;
    }
    x = _rectX0;
    y = _rectY0;
    width = _rectX1 - _rectX0;
    height = _rectY1 - _rectY0;
    return true;
}

std::vector<std::uint8_t> Texture::EncodePng() const {
    std::vector<std::uint8_t> out;
    if (Pixels().empty()) {
        Log::Error("Texture " + (Path().empty() ? std::string("(made in code)") : Path()) +
                   ": no CPU copy of the pixels to encode");
        return out;
    }
    // _pixels can be read directly here because the Pixels() call above has already made a
    // deferred buffer.
    out = EncodePngPixels(_pixels.data(), _width, _height, BytesPerPixel());
    if (out.empty()) {
        Log::Error("Texture " + (Path().empty() ? std::string("(made in code)") : Path()) +
                   ": the pixels could not be compressed");
    }
    return out;
}

// PNG bytes of 8-bit rows (channels 3 or 4). Each row is filtered against the one above
// ("up"), which suits flat drawn art, and the rows are deflated at zlib's fastest level one at
// a time, so no filtered copy of the whole picture is made: a 1280x720 screenshot encodes in a
// few tens of milliseconds where a thorough search of filters and matches took hundreds.
std::vector<std::uint8_t> Texture::EncodePngPixels(const std::uint8_t* pixels, int width, int height,
                                                   int channels) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, then colour type 6 for RGBA or 2 for RGB, then the default compression, filter
    // and no interlace.
    header.insert(header.end(), {8, static_cast<std::uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});
    AppendChunk(out, "IHDR", header.data(), header.size());

    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) {
        return {};
    }
    // The compressed bytes leave in IDAT chunks of a fixed size as they come, so the whole
    // picture is never held compressed beside the output.
    constexpr std::size_t chunkSize = 64 * 1024;
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // One byte longer than the pixels, since each PNG row begins with its filter type.
    std::vector<std::uint8_t> row(stride + 1);
    std::vector<std::uint8_t> packed(chunkSize);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    int result = Z_OK;
    for (int y = 0; y < height && result == Z_OK; ++y) {
        const std::uint8_t* line = pixels + stride * static_cast<std::size_t>(y);
        row[0] = y == 0 ? 0 : 2; // none for the first row, up for the rest
        if (y == 0) {
            std::copy(line, line + stride, row.begin() + 1);
        } else {
            const std::uint8_t* above = line - stride;
            for (std::size_t i = 0; i < stride; ++i) {
                // The difference wraps modulo 256, and the reader's addition wraps back: 3 above 5
                // is stored as 2, and 5 + 254 gives 3 again. Rows equal to the one above become
                // zeros, which deflate packs tightly.
                row[i + 1] = static_cast<std::uint8_t>(line[i] - above[i]);
            }
        }
        z.next_in = row.data();
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        // Ordinary rows loop until their input is used up, since row is overwritten next. The last
        // row loops until Z_STREAM_END, because finishing may need several output buffers.
        do {
            result = deflate(&z, flush);
            if (result == Z_STREAM_ERROR) {
                break;
            }
            // A chunk goes out when the buffer is full or the stream ends, so the last one may be
            // shorter. Refilling next_out and avail_out lets deflate continue.
            if (z.avail_out == 0 || result == Z_STREAM_END) {
                AppendChunk(out, "IDAT", packed.data(), packed.size() - z.avail_out);
                z.next_out = packed.data();
                z.avail_out = static_cast<uInt>(packed.size());
            }
        } while (result == Z_OK && (z.avail_in > 0 || (flush == Z_FINISH)));
        if (result == Z_BUF_ERROR && z.avail_in == 0 && flush == Z_NO_FLUSH) {
            result = Z_OK; // nothing more could be done with this row: on to the next
        }
    }
    deflateEnd(&z);
    // Only a finished stream counts as success; an error, or a height of 0 that never enters the
    // loop, gives empty bytes.
    if (result != Z_STREAM_END) {
        return {};
    }
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}

bool Texture::SavePng(const std::string& file) const {
    std::vector<std::uint8_t> bytes = EncodePng();
    // EncodePng has logged the reason. Returning before the file is opened leaves an existing one
    // untouched.
    if (bytes.empty()) {
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Log::Error("Texture: cannot write " + file);
        return false;
    }
    return true;
}

} // namespace pw
