/*
 * Measures text and rasterises glyphs from a family of up to four TrueType faces, which are read
 * on the first request that needs one. Metric calls go through FaceFor, which picks a substitute
 * face, and fall back to fixed proportions of the font size when there is none. Glyph looks in the
 * _glyphs cache, and on a miss has Pack reserve a place, growing or restarting the atlas if
 * needed, then writes the pixels and marks the atlas dirty. The pixels are uploaded at the next
 * Atlas call, so a caller should fetch the texture after looking up its glyphs.
 */
#include "platform/ui/Fonts.h"

#include "platform/core/Log.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace pw {

// One loaded font file. Info points into Data, so Data must stay unchanged for as long as the face
// is used. The three metrics are in the font's own units until multiplied by Scale.
struct Fonts::Face {
    std::vector<unsigned char> Data;
    stbtt_fontinfo Info{};
    int Ascent = 0;
    int Descent = 0;
    int LineGap = 0;

    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&Info, size); }
};

namespace {

std::unique_ptr<std::vector<unsigned char>> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    return std::make_unique<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
}

// Inserts the suffix before the extension: "DejaVuSans.ttf" with "-Bold" gives
// "DejaVuSans-Bold.ttf". A name without a dot gets it at the end.
std::string StylePath(const std::string& regular, const char* suffix) {
    std::size_t dot = regular.rfind('.');
    if (dot == std::string::npos) {
        return regular + suffix;
    }
    return regular.substr(0, dot) + suffix + regular.substr(dot);
}

} // namespace

Fonts::Fonts(World& world) : _world(world) {}

void Fonts::SetTextScale(float scale) {
    // NaN and infinities become 1, as std::clamp would let a NaN through; a finite 3 becomes 2.
    _textScale = std::isfinite(scale) ? std::clamp(scale, MinTextScale, MaxTextScale) : 1.0f;
}
// Defined here because destroying the unique_ptr<Face> elements needs the complete Face type.
Fonts::~Fonts() = default;

void Fonts::LoadFaces() {
    if (_loaded) {
        return;
    }
    // Set before reading, so a failed load is neither retried nor logged again.
    _loaded = true;
    _faces.resize(4);
    std::string regular = _world.Settings().GetString(PathKey, DefaultPath);
    // In the order of FontStyle's values, which index _faces directly.
    const std::string paths[4] = {regular, StylePath(regular, "-Bold"), StylePath(regular, "-Oblique"),
                                  StylePath(regular, "-BoldOblique")};
    for (int i = 0; i < 4; ++i) {
        auto bytes = ReadBytes(paths[i]);
        if (!bytes) {
            // Only the regular face is required; a missing style file is passed over silently
            // because FaceFor has a substitute.
            if (i == 0) {
                Log::Error("Fonts: cannot read the font file '" + regular + "'; texts will not show");
            }
            continue;
        }
        auto face = std::make_unique<Face>();
        // Moved into place before stbtt_InitFont, which keeps a pointer to these bytes.
        face->Data = std::move(*bytes);
        int offset = stbtt_GetFontOffsetForIndex(face->Data.data(), 0);
        if (offset < 0 || stbtt_InitFont(&face->Info, face->Data.data(), offset) == 0) {
            Log::Error("Fonts: '" + paths[i] + "' is not a TrueType font");
            continue;
        }
        stbtt_GetFontVMetrics(&face->Info, &face->Ascent, &face->Descent, &face->LineGap);
        _faces[static_cast<std::size_t>(i)] = std::move(face);
    }
}

// Bold italic falls back to bold, then to regular; the other styles go straight to regular. The
// result is null when the regular face is missing too.
Fonts::Face* Fonts::FaceFor(FontStyle style) {
    LoadFaces();
    auto index = static_cast<std::size_t>(style);
    if (_faces[index]) {
        return _faces[index].get();
    }
    if (style == FontStyle::BoldItalic && _faces[1]) {
        return _faces[1].get();
    }
    return _faces[0].get();
}

bool Fonts::HasFont() {
    return FaceFor(FontStyle::Regular) != nullptr;
}

bool Fonts::HasFace(FontStyle style) {
    LoadFaces();
    return _faces[static_cast<std::size_t>(style)] != nullptr;
}

float Fonts::Advance(FontStyle style, char32_t code, float size) {
    Face* face = FaceFor(style);
    if (face == nullptr) {
        return size * 0.5f;
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face->Info, static_cast<int>(code), &advance, &bearing);
    return static_cast<float>(advance) * face->Scale(size);
}

float Fonts::Kerning(FontStyle style, char32_t left, char32_t right, float size) {
    Face* face = FaceFor(style);
    if (face == nullptr) {
        return 0.0f;
    }
    int kern = stbtt_GetCodepointKernAdvance(&face->Info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(kern) * face->Scale(size);
}

// Vertical metrics come from the regular face whatever the style, so mixing styles does not change
// a line's height.
float Fonts::Ascent(float size) {
    Face* face = FaceFor(FontStyle::Regular);
    return face == nullptr ? size * 0.8f : static_cast<float>(face->Ascent) * face->Scale(size);
}

float Fonts::Descent(float size) {
    Face* face = FaceFor(FontStyle::Regular);
    return face == nullptr ? -size * 0.2f : static_cast<float>(face->Descent) * face->Scale(size);
}

float Fonts::LineHeight(float size) {
    Face* face = FaceFor(FontStyle::Regular);
    if (face == nullptr) {
        return size * 1.2f;
    }
    // Descent is negative, so subtracting it adds: 1900 - (-480) + 0 gives 2380 font units before
    // scaling.
    return static_cast<float>(face->Ascent - face->Descent + face->LineGap) * face->Scale(size);
}

std::shared_ptr<Texture> Fonts::Atlas() {
    if (!_atlas) {
        _atlas = Texture::Create(AtlasSize, _atlasHeight);
        if (_atlas) {
            _atlas->Filter = FilterMode::Bilinear;
            // White under zero alpha, so filtering at glyph edges does not darken them.
            _atlas->Fill(Color(1, 1, 1, 0));
        }
        _atlasDirty = true;
    }
    if (_atlas && _atlasDirty) {
        _atlas->Apply();
        _atlasDirty = false;
    }
    return _atlas;
}

// Copies the old pixels to the start of a texture of the same width, so each row keeps its offset.
// Going from 256 to 512 rows makes k 0.5: a glyph edge at row 128 moves from v 0.5 to 0.25.
bool Fonts::GrowAtlas() {
    if (_atlasHeight >= AtlasSize || !_atlas) {
        return false;
    }
    const int height = std::min(_atlasHeight * 2, AtlasSize);
    std::shared_ptr<Texture> grown = Texture::Create(AtlasSize, height);
    if (!grown) {
        return false;
    }
    grown->Filter = _atlas->Filter;
    grown->Fill(Color(1, 1, 1, 0));
    const std::vector<std::uint8_t>& old = _atlas->Pixels();
    std::copy(old.begin(), old.end(), grown->Pixels().begin());
    // Rows keep their place; v is measured against the new height.
    const float k = static_cast<float>(_atlasHeight) / static_cast<float>(height);
    for (auto& [key, glyph] : _glyphs) {
        glyph.UV.y *= k;
        glyph.UV.w *= k;
    }
    _atlas = std::move(grown);
    _atlasHeight = height;
    ++_generation;
    _atlasDirty = true;
    return true;
}

// Empties the cache, so references returned by Glyph before this are no longer valid. The atlas
// keeps the height it has reached.
void Fonts::ResetAtlas() {
    ++_resets;
    ++_generation;
    _glyphs.clear();
    _shelfX = 1;
    _shelfY = 1;
    _shelfHeight = 0;
    if (_atlas) {
        _atlas->Fill(Color(1, 1, 1, 0));
    }
    _atlasDirty = true;
}

// Fills shelves from left to right, leaving one free pixel around glyphs so that bilinear
// filtering does not mix neighbours. At _shelfX 1010 a width of 20 needs 1031 > 1024, so a new
// shelf starts; after a shelf at 1 of height 30 it lies at 32.
bool Fonts::Pack(int width, int height, int& x, int& y) {
    if (width + 2 > AtlasSize || height + 2 > AtlasSize) {
        return false;
    }
    if (_shelfX + width + 1 > AtlasSize) {
        _shelfX = 1;
        _shelfY += _shelfHeight + 1;
        _shelfHeight = 0;
    }
    // May double the height more than once, and fails only when the atlas cannot grow further.
    while (_shelfY + height + 1 > _atlasHeight) {
        if (!GrowAtlas()) {
            return false;
        }
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + 1;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

const GlyphImage& Fonts::Glyph(FontStyle style, char32_t code, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 160);
    Face* face = FaceFor(style);
    // Keyed by the requested style, so a substituted face is cached once per style; -1 marks
    // glyphs asked for without any face.
    auto key = std::make_tuple(face == nullptr ? -1 : static_cast<int>(style), code, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        return it->second;
    }
    GlyphImage glyph;
    glyph.PixelSize = pixelSize;
    // Atlas() creates the texture here because GrowAtlas, called from Pack, refuses to work
    // without one.
    if (face != nullptr && Atlas()) {
        float scale = face->Scale(static_cast<float>(pixelSize));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&face->Info, static_cast<int>(code), scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0;
        int h = y1 - y0;
        int px = 0;
        int py = 0;
        // A space has an empty box: it takes no atlas room and is cached with Empty still true.
        if (w > 0 && h > 0) {
            if (!Pack(w, h, px, py)) {
                // Full: start the atlas again. Glyphs are looked up every frame, so the texts
                // that still show come back at their next drawing.
                ResetAtlas();
                if (!Pack(w, h, px, py)) {
                    return _glyphs[key] = glyph;
                }
            }
            std::vector<unsigned char> coverage(static_cast<std::size_t>(w * h));
            stbtt_MakeCodepointBitmap(&face->Info, coverage.data(), w, h, w, scale, scale,
                                      static_cast<int>(code));
            // Fetched after Pack, which may have replaced _atlas with a taller texture;
            // _atlasHeight below is read late for the same reason.
            std::vector<std::uint8_t>& pixels = _atlas->Pixels();
            for (int j = 0; j < h; ++j) {
                for (int i = 0; i < w; ++i) {
                    // Four bytes per pixel: px 22 and py 1 start at (1 * 1024 + 22) * 4 = 4184.
                    // Colour stays white and coverage goes into alpha, so the vertex tint sets the
                    // text's colour.
                    std::size_t at =
                        (static_cast<std::size_t>(py + j) * AtlasSize + static_cast<std::size_t>(px + i)) * 4;
                    pixels[at] = 255;
                    pixels[at + 1] = 255;
                    pixels[at + 2] = 255;
                    pixels[at + 3] = coverage[static_cast<std::size_t>(j * w + i)];
                }
            }
            _atlasDirty = true;
            const float width = static_cast<float>(AtlasSize);
            const auto height = static_cast<float>(_atlasHeight);
            glyph.UV = {static_cast<float>(px) / width, static_cast<float>(py) / height,
                        static_cast<float>(px + w) / width, static_cast<float>(py + h) / height};
            glyph.Box = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                         static_cast<float>(y1)};
            glyph.Empty = false;
        }
    }
    // Map entries stay put when others are added, so the reference lasts until ResetAtlas, though
    // GrowAtlas may rewrite its UV.
    return _glyphs[key] = glyph;
}

} // namespace pw
