/*
 * Holds the drawing as an array of pixels, row 0 at the bottom, and keeps a texture in step with
 * it. A drawing call writes into the array, widens one dirty rectangle through Touch and ends in
 * Upload, which copies just that rectangle into the texture, whose rows run down. A new way of
 * writing pixels needs the same order, or the change stays off the screen and out of the saved
 * file, since SaveToFile encodes the texture. Saving goes through a temporary file and a rename,
 * so that the old picture survives a failed write.
 */
#include "game/minigames/drawing/TextureDrawingAux.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace pw::game {

Color32 Color32::From(const Color& c) {
    auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

TextureDrawingAux::TextureDrawingAux(int width, int height, int scale) : Scale(scale) {
    _width = std::max(1, width * scale);
    _height = std::max(1, height * scale);
    _texture = pw::Texture::Create(_width, _height, TextureFormat::RGBA8);
    pixels.assign(static_cast<std::size_t>(_width) * _height, Color32{});
    // Must come last: it fills the array and copies it into the texture, so both have to exist.
    Clear();
}

void TextureDrawingAux::Clear() {
    Clear(Color::White());
}

void TextureDrawingAux::Clear(const Color& clearColor) {
    std::fill(pixels.begin(), pixels.end(), Color32::From(clearColor));
    Touch(0, 0, _width - 1, _height - 1);
    Upload();
}

// A slow wave in whole pixels that DrawCircleFill and DrawPencil add to the radius: r = 0 gives 7,
// r = 16 gives 6 + 7 = 13, r = 47 gives -6 + 7 = 1. The added 7 keeps it from going negative.
void TextureDrawingAux::SetRandomOffset(float r) {
    _randomOffset = static_cast<int>(std::trunc(7.0f * std::sin(r / 10.0f))) + 7;
}

namespace {

// The pixel write of SetPixel without the bounds test. An opaque brush (t = 1) lands exactly on
// its colour, so it is a plain store like the eraser's.
inline void Blend(Color32& p, Color32 c, bool eraserMode) {
    // This store replaces alpha too, so the eraser can make a pixel more transparent; the blend
    // below never does.
    if (eraserMode || c.a == 255) {
        p = c;
        return;
    }
    // A translucent brush tints: repeated dabs build the colour up.
    float t = static_cast<float>(c.a) / 255.0f;
    // Old 200 toward 100 with alpha 128 gives 149.8, stored as 149. Because the fraction is
    // dropped, a rise of less than one is lost: 254 toward 255 stays 254.
    auto blend = [t](std::uint8_t old, std::uint8_t value) {
        return static_cast<std::uint8_t>(
            std::trunc(static_cast<float>(old) + (static_cast<float>(value) - old) * t));
    };
    p.r = blend(p.r, c.r);
    p.g = blend(p.g, c.g);
    p.b = blend(p.b, c.b);
    p.a = std::max(p.a, c.a);
}

// Stores one colour into a run of pixels, a 4-byte store each.
inline void FillRun(Color32* run, int count, Color32 c) {
    std::uint32_t word = 0;
    std::memcpy(&word, &c, sizeof word);
    auto* bytes = reinterpret_cast<unsigned char*>(run);
    for (int k = 0; k < count; ++k) {
        std::memcpy(bytes + static_cast<std::ptrdiff_t>(k) * 4, &word, sizeof word);
    }
}

} // namespace

// Writes the array alone, with no Touch or Upload, so the texture does not show the change by
// itself.
void TextureDrawingAux::SetPixel(int x, int y, Color32 c, bool eraserMode) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    Blend(pixels[static_cast<std::size_t>(_width) * y + x], c, eraserMode);
}

Color32 TextureDrawingAux::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {};
    }
    return pixels[static_cast<std::size_t>(_width) * y + x];
}

std::vector<Color32> TextureDrawingAux::GetCirclePixels(int R, Color32 c) {
    R = std::max(R, 0);
    const int side = 2 * R + 1;
    // The marker must differ from c to tell background from disk: its alpha is 1 when c's is 0,
    // and 0 otherwise.
    const Color32 marker{0, 0, 0, static_cast<std::uint8_t>(c.a == 0 ? 1 : 0)};
    std::vector<Color32> mask(static_cast<std::size_t>(side) * side, marker);
    for (int i = -R; i <= R; ++i) {
        // Never more than R, so the index below stays inside the mask. For R = 2 the heights at i
        // = 0, 1, 2 are 2, 2, 0, which makes 17 pixels.
        int h = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(R * R - i * i))));
        for (int j = -h; j <= h; ++j) {
            mask[static_cast<std::size_t>(i + R) + static_cast<std::size_t>(side) * (j + R)] = c;
        }
    }
    return mask;
}

void TextureDrawingAux::StampDisk(int x, int y, int R, Color32 c, bool eraserMode) {
    R = std::max(R, 0);
    // The mask of GetCirclePixels holds c exactly where |j| <= h(i) = ceil(sqrt(R² - i²)). As h
    // falls off with |i|, each row j of that set is one run |i| <= w(j); the stamp fills those
    // runs row by row instead of building and comparing the mask.
    _heights.resize(static_cast<std::size_t>(R) + 1);
    for (int i = 0; i <= R; ++i) {
        _heights[static_cast<std::size_t>(i)] =
            static_cast<int>(std::ceil(std::sqrt(static_cast<float>(R * R - i * i))));
    }
    const bool store = eraserMode || c.a == 255;
    auto fillRun = [&](int ty, int x0, int x1) {
        if (ty < 0 || ty >= _height) {
            return;
        }
        Color32* row = pixels.data() + static_cast<std::ptrdiff_t>(ty) * _width;
        if (store) {
            FillRun(row + x0, x1 - x0 + 1, c);
            return;
        }
        for (int tx = x0; tx <= x1; ++tx) {
            Blend(row[tx], c, false);
        }
    };
    int w = R;
    for (int a = 0; a <= R && _heights[0] >= a; ++a) {
        // Heights do not rise with the index and a only grows, so w just shrinks and need not
        // restart. For R = 2, row 0 has w = 2 and rows 1 and 2 have w = 1: 5 + 2 * 3 + 2 * 3 = 17
        // pixels.
        while (w > 0 && _heights[static_cast<std::size_t>(w)] < a) {
            --w;
        }
        const int x0 = std::max(x - w, 0);
        const int x1 = std::min(x + w, _width - 1);
        if (x0 > x1) {
            continue;
        }
        fillRun(y - a, x0, x1);
        // Row 0 has no mirror; filling it twice would tint it twice with a translucent brush.
        if (a > 0) {
            fillRun(y + a, x0, x1);
        }
    }
    Touch(x - R, y - R, x + R, y + R);
}

void TextureDrawingAux::FillPolygon(std::span<const Vec2> points, Color32 c, bool eraserMode) {
    if (points.size() < 3) {
        return;
    }
    Vec2 lo = points[0];
    Vec2 hi = points[0];
    for (const Vec2& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Rows and columns are those of the bounding box, clipped to the buffer (pixels outside
    // are never written).
    int x0 = std::max(static_cast<int>(std::floor(lo.x)), 0);
    int y0 = std::max(static_cast<int>(std::floor(lo.y)), 0);
    int xEnd = std::min(static_cast<int>(std::floor(hi.x)), _width - 1);
    int yEnd = std::min(static_cast<int>(std::floor(hi.y)), _height - 1);
    std::vector<float>& crossings = _crossings;
    crossings.resize(points.size());
    for (int y = y0; y <= yEnd; ++y) {
        const float fy = static_cast<float>(y);
        std::size_t count = 0;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec2& pi = points[i];
            const Vec2& pj = points[j];
            // An edge counts when exactly one end lies above the row. Horizontal edges therefore
            // never reach the division, and a corner lying on the row counts once where the
            // outline passes through it, which keeps the count even.
            if ((pi.y > fy) != (pj.y > fy)) {
                crossings[count++] = (pj.x - pi.x) * (fy - pi.y) / (pj.y - pi.y) + pi.x;
            }
        }
        // Even-odd: x is inside when an odd number of crossings lie strictly to its right,
        // i.e. between crossings 2k and 2k + 1 of the sorted list (the left one included).
        for (std::size_t k = 1; k < count; ++k) { // a handful of values: insertion sort
            for (std::size_t m = k; m > 0 && crossings[m] < crossings[m - 1]; --m) {
                std::swap(crossings[m], crossings[m - 1]);
            }
        }
        Color32* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * _width;
        for (std::size_t k = 0; k + 1 < count; k += 2) {
            // The left crossing is included and the right one excluded: 2.0 and 5.0 fill columns 2
            // to 4, 2.3 and 5.5 fill 3 to 5.
            int from = std::max(static_cast<int>(std::ceil(crossings[k])), x0);
            int to = std::min(static_cast<int>(std::ceil(crossings[k + 1])) - 1, xEnd);
            if (from > to) {
                continue;
            }
            if (eraserMode || c.a == 255) {
                FillRun(row + from, to - from + 1, c);
                continue;
            }
            for (int x = from; x <= to; ++x) {
                Blend(row[x], c, false);
            }
        }
    }
    Touch(x0, y0, xEnd, yEnd);
}

void TextureDrawingAux::DrawCircleFill(int x, int y, int diameter, Color32 color, bool eraserMode) {
    // The size is not halved: 8 with Scale 1 and an offset of 7 gives a radius of 15 plus the
    // random part.
    int R = _randomOffset + Scale * diameter + Random::Range(0, 3);
    StampDisk(Scale * x, Scale * y, R, color, eraserMode);
    Upload();
}

void TextureDrawingAux::DrawPencil(Vec2 from, Vec2 to, int radius, Color32 color, bool eraserMode) {
    // One random draw serves both ends, so the stroke keeps the same width along its length.
    int R = _randomOffset + radius + Random::Range(0, 3);
    const float S = static_cast<float>(Scale);
    const int w = Scale * R;
    StampDisk(Scale * static_cast<int>(std::trunc(from.x)), Scale * static_cast<int>(std::trunc(from.y)), w,
              color, eraserMode);
    StampDisk(Scale * static_cast<int>(std::trunc(to.x)), Scale * static_cast<int>(std::trunc(to.y)), w,
              color, eraserMode);
    // d never points upwards, so its angle to the left unit vector picks one perpendicular.
    Vec2 d = to.y < from.y ? to - from : from - to;
    float angle = 0.0f;
    float length = glm::length(d);
    // A segment without length keeps angle 0; its band has practically no width and only the disks
    // show.
    if (length > 1e-5f) {
        angle = std::acos(std::clamp(glm::dot(d / length, Vec2(-1.0f, 0.0f)), -1.0f, 1.0f)) * 57.29578f;
    }
    // Adds a quarter turn in radians. From (10, 20) to (30, 20), d is (-20, 0), the angle 0 and n
    // about (0, w), so the band reaches w to each side of the line.
    float theta = angle * 0.0174533f + 1.5708f;
    Vec2 n = static_cast<float>(w) * Vec2(std::cos(theta), std::sin(theta));
    // The corners run round the outline; exchanging the last two would cross the edges and leave
    // gaps.
    const Vec2 quad[4] = {S * from + n, S * from - n, S * to - n, S * to + n};
    FillPolygon(quad, color, eraserMode);
    Upload();
}

void TextureDrawingAux::DrawTexture(int x, int y, const pw::Texture& drawTexture) {
    const int w = drawTexture.Width();
    const int h = drawTexture.Height();
    for (int j = 0; j < h; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= _height) {
            continue;
        }
        for (int i = 0; i < w; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= _width) {
                continue;
            }
            // The picture's rows run down; row j of the stamp counts from its bottom.
            Color p = drawTexture.GetPixel(i, h - 1 - j);
            float t = std::clamp(p.a, 0.0f, 1.0f);
            Color32& q = pixels[static_cast<std::size_t>(_width) * ty + tx];
            // Alpha is blended like the colours, so a half-transparent sticker pixel over an
            // opaque one leaves 255 + (127.5 - 255) * 0.5, stored as 191.
            auto blend = [t](std::uint8_t old, float value) {
                return static_cast<std::uint8_t>(
                    std::trunc(static_cast<float>(old) + (value * 255.0f - old) * t));
            };
            q.r = blend(q.r, p.r);
            q.g = blend(q.g, p.g);
            q.b = blend(q.b, p.b);
            q.a = blend(q.a, p.a);
        }
    }
    Touch(x, y, x + w - 1, y + h - 1);
    Upload();
}

// Corners are inclusive and may lie outside the buffer. One rectangle covers all changes: (2, 2)
// to (5, 5) joined with (10, 1) to (12, 3) gives (2, 1) to (12, 5), with the unchanged pixels
// between.
void TextureDrawingAux::Touch(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width - 1);
    y1 = std::min(y1, _height - 1);
    if (x0 > x1 || y0 > y1) {
        return;
    }
    if (!_dirty) {
        _dx0 = x0;
        _dy0 = y0;
        _dx1 = x1;
        _dy1 = y1;
        _dirty = true;
        return;
    }
    _dx0 = std::min(_dx0, x0);
    _dy0 = std::min(_dy0, y0);
    _dx1 = std::max(_dx1, x1);
    _dy1 = std::max(_dy1, y1);
}

void TextureDrawingAux::Upload() {
    _lastUpload = 0;
    if (!_dirty || !_texture) {
        return;
    }
    _dirty = false;
    std::vector<std::uint8_t>& out = _texture->Pixels();
    const int columns = _dx1 - _dx0 + 1;
    for (int y = _dy0; y <= _dy1; ++y) {
        const Color32* src = &pixels[static_cast<std::size_t>(_width) * y + _dx0];
        // Turns the rows over: with a height of 100, buffer rows 10 to 19 land in texture rows 89
        // down to 80, which is why ApplyRect starts at 100 - 1 - 19 = 80.
        std::uint8_t* dst = &out[(static_cast<std::size_t>(_height - 1 - y) * _width + _dx0) * 4];
        std::memcpy(dst, src, static_cast<std::size_t>(columns) * 4);
    }
    _lastUpload = static_cast<std::size_t>(columns) * (_dy1 - _dy0 + 1);
    _texture->ApplyRect(_dx0, _height - 1 - _dy1, columns, _dy1 - _dy0 + 1);
}

void TextureDrawingAux::RemoveStaleTemporaries(const std::string& folder, const std::string& file) {
    // A save killed half-way leaves its temporary file; its process is gone, so nobody else will.
    const std::string prefix = file + ".tmp-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 sends nothing and only tests whether the process exists. ESRCH means it is
        // gone; a live process of another user gives EPERM instead, and its file is kept. Names
        // without a number give pid 0 and are skipped.
        if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

bool TextureDrawingAux::SaveToFile(const std::string& folder, const std::string& file) const {
    const std::string path = folder + "/" + file;
    std::vector<std::uint8_t> png = _texture ? _texture->EncodePng() : std::vector<std::uint8_t>{};
    if (png.empty()) {
        Log::Error("TextureDrawingAux: could not encode the picture for " + path);
        return false;
    }
    RemoveStaleTemporaries(folder, file);
    // A name of its own: two games saving at once never write into each other's file.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    // Each failure from here on removes the temporary; the file at path is untouched until the
    // rename.
    auto fail = [&](const std::string& what) {
        Log::Error("TextureDrawingAux: could not save " + path + ": " + what + " (" + std::strerror(errno) +
                   "); the old file is kept");
        std::remove(temporary.c_str());
        return false;
    };
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail("cannot write " + temporary);
    }
    std::size_t written = 0;
    while (written < png.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from what was written; an
        // interrupted call is repeated.
        ssize_t n = ::write(fd, png.data() + written, png.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(fd);
            return fail("writing failed");
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("flushing failed");
    }
    if (::close(fd) != 0) {
        return fail("closing failed");
    }
    // Both names are in one folder, so the rename replaces the file in one step and a reader finds
    // the old or the new picture whole.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("renaming failed");
    }
    // The rename itself reaches the disk with the folder's entry.
    int dir = ::open(folder.c_str(), O_RDONLY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool TextureDrawingAux::LoadFromFile(const std::string& folder, const std::string& file) {
    const std::string path = folder + "/" + file;
    std::shared_ptr<pw::Texture> picture = pw::Texture::LoadPng(path);
    if (!picture) {
        return false; // the reader has named the file and the fault
    }
    // Checked before any pixel is written, so a refused picture leaves the drawing as it was.
    if (picture->Width() != _width || picture->Height() != _height) {
        Log::Error("TextureDrawingAux: " + path + " is " + std::to_string(picture->Width()) + "x" +
                   std::to_string(picture->Height()) + ", the canvas " + std::to_string(_width) + "x" +
                   std::to_string(_height) + "; it is not read");
        return false;
    }
    // The picture's rows run down, the buffer's up.
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            pixels[static_cast<std::size_t>(_width) * y + x] =
                Color32::From(picture->GetPixel(x, _height - 1 - y));
        }
    }
    Touch(0, 0, _width - 1, _height - 1);
    Upload();
    return true;
}

} // namespace pw::game
