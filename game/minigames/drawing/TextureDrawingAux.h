#pragma once

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pw::game {

// An 8-bit RGBA colour, as the drawing buffer stores it.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
    // Channels clamped to 0..1 and rounded to the nearest 8-bit value.
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};
static_assert(sizeof(Color32) == 4, "the buffer is copied into the RGBA8 texture byte for byte");

// A pixel buffer that a brush, an eraser and stickers paint into, shown through Texture. The
// pixel at (x, y) is pixels[Width * y + x] with (0, 0) the lower-left corner and rows running up.
// Every drawing operation ends with one upload of the rectangle it changed (copied into the
// texture and marked for the GPU), so a stroke never re-sends the whole picture.
class TextureDrawingAux {
public:
    // A buffer of width x height, each multiplied by scale, cleared to white.
    TextureDrawingAux(int width, int height, int scale);

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Scale = 1;
    const std::shared_ptr<pw::Texture>& Texture() const { return _texture; }
    std::vector<Color32> pixels;

    void Clear();
    void Clear(const Color& clearColor);
    // A filled disk of radius Scale x diameter plus the wobble (the size acts as a radius).
    void DrawCircleFill(int x, int y, int diameter, Color32 color, bool eraserMode);
    // A thick segment with round ends, radius plus the wobble.
    void DrawPencil(Vec2 from, Vec2 to, int radius, Color32 color, bool eraserMode);
    // Stamps a picture with its lower-left corner at (x, y), blended by its own alpha.
    void DrawTexture(int x, int y, const pw::Texture& drawTexture);
    // The wobble: trunc(7 sin(r / 10)) + 7, 0 to 14.
    void SetRandomOffset(float r);
    int RandomOffset() const { return _randomOffset; }
    // Writes the picture as PNG to folder + "/" + file. The file is replaced whole or not at all:
    // the PNG goes to a temporary file of this process's own beside it (file.tmp-PID), is flushed
    // to disk and renamed over the old one, and the folder is flushed. False after a logged error
    // naming the file; an old file is then left as it was. Temporary files of processes that
    // died while saving are removed first.
    bool SaveToFile(const std::string& folder, const std::string& file) const;
    // Reads a picture saved by SaveToFile back into the buffer. It must be a PNG of exactly this
    // buffer's size; anything else is refused with a logged error naming the file (and its size),
    // and the buffer is left as it was.
    bool LoadFromFile(const std::string& folder, const std::string& file);

    // The raster pieces, for the operations above and their tests.
    // Blends c into the pixel (eraser: replaces it); pixels outside the buffer are ignored.
    void SetPixel(int x, int y, Color32 c, bool eraserMode);
    Color32 GetPixel(int x, int y) const;
    // The disk mask of radius R: a square of side 2R + 1, c inside the disk, a marker colour that
    // never equals c outside.
    static std::vector<Color32> GetCirclePixels(int R, Color32 c);
    // Fills the polygon by the even-odd rule over its bounding box.
    void FillPolygon(std::span<const Vec2> points, Color32 c, bool eraserMode);
    // Paints a disk of radius R centred on (x, y).
    void StampDisk(int x, int y, int R, Color32 c, bool eraserMode);

    // Pixels copied into the texture by the latest upload.
    std::size_t LastUploadPixels() const { return _lastUpload; }

private:
    static void RemoveStaleTemporaries(const std::string& folder, const std::string& file);
    // Grows the pending changed rectangle by a box (buffer coordinates, ends included).
    void Touch(int x0, int y0, int x1, int y1);
    // Copies the changed rectangle into the texture (flipping rows: the texture's run down) and
    // marks it for the GPU.
    void Upload();

    int _width = 0;
    int _height = 0;
    int _randomOffset = 5;
    std::shared_ptr<pw::Texture> _texture;
    bool _dirty = false;
    int _dx0 = 0, _dy0 = 0, _dx1 = 0, _dy1 = 0;
    std::size_t _lastUpload = 0;
    std::vector<int> _heights;     // disk column heights, kept between stamps
    std::vector<float> _crossings; // edge crossings of one row of a polygon fill
};

} // namespace pw::game
