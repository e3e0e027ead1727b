#pragma once

#include "platform/core/Asset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pw {

enum class TextureFormat { RGBA8, RGB8 };
PW_ENUM(TextureFormat, {"RGBA8", 0}, {"RGB8", 1})

// What a texture read outside 0..1 shows.
enum class WrapMode { Clamp, Repeat, Mirror };
PW_ENUM(WrapMode, {"Clamp", 0}, {"Repeat", 1}, {"Mirror", 2})

// Point: nearest texel. Bilinear: blend of four. Trilinear: bilinear plus blending between mipmaps.
enum class FilterMode { Point, Bilinear, Trilinear };
PW_ENUM(FilterMode, {"Point", 0}, {"Bilinear", 1}, {"Trilinear", 2})

// A picture: a CPU pixel buffer and its GPU copy. Row 0 of the buffer is the top of the picture,
// and texture coordinate v = 0 is the top too. Changes to the pixels reach the GPU at the next
// draw after Apply(). PNG files under content/ load as Textures.
class Texture : public Asset {
    PW_TYPE(Texture)
public:
    Texture();
    ~Texture() override;
    // Textures alive in the process (a soak checks that scene changes leave none behind).
    static long LiveCount();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture filled with transparent black (RGBA8) or black (RGB8); nullptr with a logged
    // error for a size below 1 or above 16384.
    static std::shared_ptr<Texture> Create(int width, int height,
                                           TextureFormat format = TextureFormat::RGBA8);
    // Decodes PNG bytes; nullptr with a logged error naming the source when they are not a picture.
    static std::shared_ptr<Texture> DecodePng(const std::vector<std::uint8_t>& bytes,
                                              const std::string& source);
    static std::shared_ptr<Texture> LoadPng(const std::string& file);
    // An RGBA8 texture whose pixels are made by make (handed the texture, its buffer already
    // sized and clear) the first time anything needs them: a read, a write, the upload. A
    // picture that is never drawn or read costs no memory. Once uploaded the CPU copy is freed
    // and made again if it is read later; Apply (the pixels were changed) or a new size ends
    // that, and the buffer is kept from then on as for any texture.
    static std::shared_ptr<Texture> CreateDeferred(int width, int height, std::function<void(Texture&)> make);

    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    int BytesPerPixel() const { return _format == TextureFormat::RGBA8 ? 4 : 3; }

    // Pixels outside the picture are ignored by SetPixel and read as clear by GetPixel. Colours
    // are stored as 8-bit values, rounded; RGB8 drops the alpha and reads back 1.
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    // The raw buffer, rows top to bottom, BytesPerPixel() bytes a pixel. Empty after DropCpuCopy.
    std::vector<std::uint8_t>& Pixels() {
        Materialise();
        return _pixels;
    }
    const std::vector<std::uint8_t>& Pixels() const {
        Materialise();
        return _pixels;
    }
    // True while the pixels are still to be made (CreateDeferred) or were freed after upload.
    bool IsDeferred() const { return _make != nullptr && _pixels.empty(); }
    void Fill(const Color& color);
    // Marks the pixels for upload at the next draw; with dropCpuCopy the buffer is freed once
    // uploaded (GetPixel then reads clear and SetPixel does nothing).
    void Apply(bool dropCpuCopy = false);
    // Marks only a rectangle of the pixels for upload (x, y from the top-left, in pixels; clipped
    // to the picture): when the GPU copy is otherwise current, the next draw copies just that
    // part. Several calls before a draw upload the rectangle that holds them all; an Apply in
    // between uploads everything.
    void ApplyRect(int x, int y, int width, int height);
    // The rectangle still to upload when only ApplyRect calls are pending; false when the whole
    // picture must go (never uploaded, Apply, a size change) or nothing is pending.
    bool PendingRect(int& x, int& y, int& width, int& height) const;
    // Called by the renderer once the GPU copy is current.
    void MarkUploaded() {
        _pendingWhole = false;
        _pendingRect = false;
    }
    bool IsReadable() const { return !_pixels.empty() || _make != nullptr; }
    // Makes a deferred texture's pixels before its first draw (they are freed once uploaded).
    void MakeReady() override { Materialise(); }

    // PNG bytes of the picture; empty after logging an error when there is no CPU copy.
    std::vector<std::uint8_t> EncodePng() const;
    bool SavePng(const std::string& file) const;
    // PNG bytes of 8-bit rows, top to bottom, of 3 (RGB) or 4 (RGBA) channels; empty when they
    // cannot be compressed. Logs nothing, so that any thread may call it.
    static std::vector<std::uint8_t> EncodePngPixels(const std::uint8_t* pixels, int width, int height,
                                                     int channels);

    // Sampling settings; they take effect at the next draw.
    WrapMode Wrap = WrapMode::Clamp;
    FilterMode Filter = FilterMode::Bilinear;
    int AnisoLevel = 1; // 1 (off) to 16
    // Linear colour data (masks, noise, ramps): sampled as is, never treated as sRGB. Our
    // drawing works in gamma space, so this only tells tools and readers what the data is.
    bool Linear = false;

    // Bumped on every Apply; the renderer re-uploads when it changes.
    std::uint64_t Version() const { return _version; }

    // GPU side, for the renderer: the GL texture name (0 before the first upload).
    unsigned GpuHandle() const { return _gpu; }
    void SetGpuHandle(unsigned handle, std::uint64_t version, std::uint64_t generation) {
        _gpu = handle;
        _gpuVersion = version;
        _gpuGeneration = generation;
    }
    std::uint64_t GpuGeneration() const { return _gpuGeneration; }
    std::uint64_t GpuVersion() const { return _gpuVersion; }
    bool DropAfterUpload() const { return _dropAfterUpload || _make != nullptr; }
    void DropCpuCopy() { std::vector<std::uint8_t>().swap(_pixels); }
    // Set by render textures: the pixels live only on the GPU.
    virtual bool IsRenderTarget() const { return false; }

protected:
    // Sets the size; allocate false leaves the CPU buffer empty (GPU-only pixels).
    bool Init(int width, int height, TextureFormat format, bool allocate = true);

private:
    // Makes the pixels of a deferred texture when they are not there.
    void Materialise() const {
        if (_make != nullptr && _pixels.empty() && !_making) {
            MakePixels();
        }
    }
    void MakePixels() const;

    std::shared_ptr<std::function<void(Texture&)>> _make;
    mutable bool _making = false;
    int _width = 0;
    int _height = 0;
    TextureFormat _format = TextureFormat::RGBA8;
    mutable std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;
    std::uint64_t _gpuVersion = 0;
    std::uint64_t _gpuGeneration = 0;
    unsigned _gpu = 0;
    bool _dropAfterUpload = false;
    bool _pendingWhole = true;
    bool _pendingRect = false;
    int _rectX0 = 0, _rectY0 = 0, _rectX1 = 0, _rectY1 = 0; // pending rectangle, x1 and y1 past its end
};

} // namespace pw
