#pragma once

#include "platform/core/World.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace pw {

enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// A glyph rasterised into the atlas.
struct GlyphImage {
    Vec4 UV{0.0f};  // (u0, v0, u1, v1), v from the top of the atlas
    Vec4 Box{0.0f}; // (x0, y0, x1, y1) in pixels at PixelSize, from the pen on the baseline, y down
    int PixelSize = 0;
    bool Empty = true; // nothing to draw (a space)
};

// The fonts of one world: a TrueType family read from the file named by the settings-store
// key "FontPath" (default DejaVu Sans from Debian), its bold and oblique faces found next to it
// by name ("-Bold", "-Oblique", "-BoldOblique"; the regular face stands in for a missing one),
// and one atlas texture into which glyphs are rasterised on first use with stb_truetype.
// Without a readable font file texts still lay out (with fixed metrics) and draw nothing; the
// problem is logged once.
class Fonts : public Service {
public:
    static constexpr int ServicePriority = 510;

    static constexpr const char* PathKey = "FontPath";
    static constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The atlas is AtlasSize wide; it starts AtlasFirstHeight tall and doubles its height as
    // glyphs fill it, up to AtlasSize, and is started again when full at that size.
    static constexpr int AtlasSize = 1024;
    static constexpr int AtlasFirstHeight = 256;

    explicit Fonts(World& world);
    ~Fonts() override;

    bool HasFont();

    // Metrics at a font size (canvas units per em).
    float Advance(FontStyle style, char32_t code, float size);
    float Kerning(FontStyle style, char32_t left, char32_t right, float size);
    float Ascent(float size);
    float Descent(float size); // negative: below the baseline
    float LineHeight(float size);
    // Whether the style has its own face (otherwise bold and italic are imitated).
    bool HasFace(FontStyle style);

    // The glyph rasterised at pixelSize (clamped to 4..160), added to the atlas if new.
    const GlyphImage& Glyph(FontStyle style, char32_t code, int pixelSize);
    // The atlas texture (created on first use); uploads the glyphs added since the last call.
    // A grown atlas is a new texture: what was drawn with the old one keeps it and its UVs.
    std::shared_ptr<Texture> Atlas();
    // Times the atlas was full and was started again.
    int AtlasResets() const { return _resets; }
    // Changes every time the atlas grows or starts again: glyphs looked up before then have UVs
    // of the atlas before.
    int AtlasGeneration() const { return _generation; }

    // The player's text size: a factor on every text's font size (default 1, kept in
    // MinTextScale..MaxTextScale). A text that would overflow its rectangle at the larger size
    // grows only as far as it fits (see TextBase::ShownFontSize).
    static constexpr float MinTextScale = 0.5f;
    static constexpr float MaxTextScale = 2.0f;
    void SetTextScale(float scale);
    float TextScale() const { return _textScale; }

private:
    struct Face;
    Face* FaceFor(FontStyle style);
    void LoadFaces();
    bool Pack(int width, int height, int& x, int& y);
    // Doubles the atlas's height, keeping its glyphs where they are; false at the full size.
    bool GrowAtlas();
    void ResetAtlas();

    World& _world;
    bool _loaded = false;
    std::vector<std::unique_ptr<Face>> _faces; // by FontStyle; null where missing
    std::shared_ptr<Texture> _atlas;
    bool _atlasDirty = false;
    std::map<std::tuple<int, char32_t, int>, GlyphImage> _glyphs;
    int _shelfX = 1;
    int _shelfY = 1;
    int _shelfHeight = 0;
    int _resets = 0;
    int _generation = 0;
    int _atlasHeight = AtlasFirstHeight;
    float _textScale = 1.0f;
};

} // namespace pw
