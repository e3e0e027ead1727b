/*
 * Draws pictures from lists of shapes on the CPU and gives them to sprites as textures. Loading
 * calls Rasterise, which draws at once when a shape would be reported, and otherwise makes a
 * deferred texture filled from the art cache or by drawing. DrawShapes turns each shape into a
 * distance function, negative inside for filled shapes, and Painter turns distances into pixel
 * coverage and blends them over the picture. Wobble and grain come from formulas on pixel position
 * and seed, so the same description gives the same picture again.
 */
#include "platform/render/ShapeSprite.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ArtCache.h"

#include <algorithm>
#include <cmath>

namespace pw {

PW_ASSET(ShapeSprite, Sprite)

void ShapeDescription::Describe(RecordBuilder<ShapeDescription>& r) {
    r.Field("Kind", &ShapeDescription::Kind);
    r.Field("Center", &ShapeDescription::Center);
    r.Field("Size", &ShapeDescription::Size);
    r.Field("Radius", &ShapeDescription::Radius);
    r.Field("Rotation", &ShapeDescription::Rotation);
    r.Field("Points", &ShapeDescription::Points);
    r.Field("Tail", &ShapeDescription::Tail);
    r.Field("TailWidth", &ShapeDescription::TailWidth);
    r.Field("Mood", &ShapeDescription::Mood);
    r.Field("Fill", &ShapeDescription::Fill);
    r.Field("Outline", &ShapeDescription::Outline);
    r.Field("OutlineWidth", &ShapeDescription::OutlineWidth);
}

// Rasterise walks the type's field list to build the cache key, so a field that changes the
// picture has to be listed here. Left out, two different pictures would share one key.
void ShapeSprite::Describe(TypeBuilder<ShapeSprite>& t) {
    t.Field("Size", &ShapeSprite::Size);
    t.Field("Shapes", &ShapeSprite::Shapes);
    t.Field("Wobble", &ShapeSprite::Wobble);
    t.Field("Grain", &ShapeSprite::Grain);
    t.Field("Seed", &ShapeSprite::Seed);
    t.Field("Background", &ShapeSprite::Background);
}

void ShapeSprite::OnLoaded() {
    Rasterise();
}

void ShapeSprite::Rasterise() {
    // Art is drawn on the CPU: a picture past this size would take ages and memory.
    constexpr float largest = 4096.0f;
    const std::string source = Path().empty() ? std::string("ShapeSprite") : Path();
    // Written as a negated range test so that a size that is not a number fails too; it would pass
    // a plain "too small or too large" test.
    if (!(Size.x >= 1.0f && Size.x <= largest && Size.y >= 1.0f && Size.y <= largest)) {
        Log::Error(source + ": Size: " + std::to_string(Size.x) + " x " + std::to_string(Size.y) +
                   " is not a picture size of 1 to 4096 pixels a side");
        return;
    }
    int w = static_cast<int>(std::lround(Size.x));
    int h = static_cast<int>(std::lround(Size.y));
    // Shapes that are reported when drawn (an unknown kind, too few points) are drawn now, so
    // that the report comes with the load, and every time, never kept.
    bool sound = std::all_of(Shapes.begin(), Shapes.end(), [](const ShapeDescription& s) {
        switch (s.Kind) {
        case ShapeKind::Polygon:
            return s.Points.size() >= 3u;
        case ShapeKind::Line:
            return s.Points.size() >= 2u;
        case ShapeKind::Circle:
        case ShapeKind::RoundedRect:
        case ShapeKind::Bubble:
        case ShapeKind::Face:
            return true;
        }
        // Reached by a kind outside the enum, UnreadShapeKind included.
        return false;
    });
    // Past this branch no shape can reach an error report in DrawShapes, which matters because the
    // drawing below may run on a worker thread.
    if (!sound) {
        auto texture = pw::Texture::Create(w, h);
        if (!texture) {
            Log::Error(source + ": Size: bad picture size");
            return;
        }
        texture->Fill(Background);
        DrawShapes(*texture, Shapes, Wobble, Grain, Seed, source);
        texture->Apply();
        Texture = AssetRef<pw::Texture>(texture);
        Rect = Vec4(0.0f);
        return;
    }
    // Pictures are kept by what describes them.
    World* world = World::Current();
    ArtCache cache(world != nullptr ? world->Options().ArtCacheDir : std::string());
    std::string key;
    if (cache.Enabled()) {
        Value description;
        WriteContext wc;
        for (const FieldInfo& field : GetType().Fields) {
            description[field.Name] = field.Write(*this, wc);
        }
        // The drawing code's version: every build of this file starts afresh, so a change to
        // how shapes are drawn never meets pictures kept by an older one.
        description["version"] = __DATE__ " " __TIME__;
        // The key stays empty when the cache is not enabled, and the code below takes an empty key
        // to mean neither reading nor writing the cache.
        key = ArtCache::KeyOf(description.dump());
    }
    // The pixels are made when first drawn or read, from the cache or by drawing; a picture
    // missing from the cache is drawn into it meanwhile on a worker thread.
    auto draw = [shapes = Shapes, wobble = Wobble, grain = Grain, seed = Seed, background = Background,
                 source](pw::Texture& t) {
        // This works on copies of the fields, because it can run after the sprite has been changed
        // or destroyed.
        t.Fill(background);
        DrawShapes(t, shapes, wobble, grain, seed, source);
    };
    std::shared_ptr<ArtJob> job;
    if (!key.empty() && !cache.Has(key)) {
        job = cache.DrawInBackground(key, w, h, draw);
    }
    auto texture = pw::Texture::CreateDeferred(w, h, [cache, key, job, draw](pw::Texture& t) {
        // The worker may still be drawing this very picture, so wait for it and then read its
        // result. If the read fails all the same, the picture is drawn here and written to the
        // cache.
        if (job) {
            job->Wait();
        }
        if (key.empty() || !cache.Read(key, t)) {
            draw(t);
            if (!key.empty()) {
                cache.Write(key, t);
            }
        }
    });
    if (!texture) {
        Log::Error(source + ": Size: bad picture size");
        return;
    }
    Texture = AssetRef<pw::Texture>(texture);
    Rect = Vec4(0.0f);
}

namespace {

// A repeatable pseudo-random number in 0..1: the fractional part of a large sine, so neighbouring
// pixels get unrelated values.
float Hash(float x, float y, int seed) {
    float v = std::sin(x * 12.9898f + y * 78.233f + static_cast<float>(seed) * 37.719f) * 43758.5453f;
    return v - std::floor(v);
}

// Smooth value noise in -1..1 around a point, for wobbling edges.
float Wave(Vec2 p, int seed) {
    // The weights 0.6 and 0.4 add up to 1, which keeps the result in -1..1. The waves are long,
    // about 2 * pi / 0.071 = 88 pixels across for the first, so edges bend gently rather than
    // fray.
    float s = static_cast<float>(seed);
    return 0.6f * std::sin(p.x * 0.071f + s * 1.3f) * std::cos(p.y * 0.053f - s * 0.7f) +
           0.4f * std::sin((p.x + p.y) * 0.137f + s * 2.1f);
}

// Signed distance to a box with rounded corners around the origin, negative inside. With half (10,
// 5) and radius 2, the point (12, 0) gives q = (4, -3) and 4 + 0 - 2 = 2 pixels outside, while the
// centre gives 0 - 3 - 2 = -5. A radius larger than the shorter half side is cut down to it.
float RoundedBox(Vec2 p, Vec2 half, float radius) {
    radius = std::min(radius, std::min(half.x, half.y));
    Vec2 q = glm::abs(p) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Zero on the edge and negative inside; the distance is exact for a circle and an estimate for
// other ellipses. Radii are kept at 0.5 or more so that the division never meets zero.
float Ellipse(Vec2 p, Vec2 radii) {
    radii = glm::max(radii, Vec2(0.5f));
    float k = glm::length(p / radii);
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a;
    Vec2 ba = b - a;
    float len = glm::dot(ba, ba);
    // t is the place along the segment nearest to p, held to 0..1 so that points beyond an end
    // measure to that end. Two equal points make a segment of length zero, which is measured as a
    // single point.
    float t = len > 0.0f ? std::clamp(glm::dot(pa, ba) / len, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * t);
}

// Signed distance to a closed polygon, negative inside, for points listed in either direction. The
// loop keeps the smallest squared distance to an edge and flips the sign at each edge that a level
// ray from p crosses, so an odd number of crossings means inside. The root is taken once, at the
// end.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    if (v.size() < 3) {
        return 1e9f;
    }
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        // The lower bound on the squared edge length keeps a repeated point from dividing zero by
        // zero.
        Vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y;
        bool c2 = p.y < v[j].y;
        bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// An arc of the circle at c with radius r between angles a0 and a1 (radians, y down), as a stroke.
float Arc(Vec2 p, Vec2 c, float r, float a0, float a1) {
    Vec2 d = p - c;
    float a = std::atan2(d.y, d.x);
    // atan2 answers in -pi..pi, while arcs may lie beyond pi, so the angle is raised by full turns
    // until it is not below a0. For the arc 1.25 pi to 1.75 pi, a point straight above the centre
    // has -0.5 pi, which becomes 1.5 pi and falls within the arc.
    while (a < a0) {
        a += 2.0f * Pi;
    }
    if (a <= a1) {
        return std::fabs(glm::length(d) - r);
    }
    // Beside the arc the nearest place is one of its two ends, which also gives the stroke round
    // ends.
    Vec2 e0 = c + r * Vec2(std::cos(a0), std::sin(a0));
    Vec2 e1 = c + r * Vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1));
}

void Blend(Texture& t, int x, int y, const Color& c, float coverage) {
    float a = c.a * Clamp01(coverage);
    if (!(a > 0.0f)) {
        return; // nothing covered, or a coverage that is not a number
    }
    Color d = t.GetPixel(x, y);
    float outA = a + d.a * (1.0f - a);
    if (outA <= 0.0f) {
        return;
    }
    // Colours are not premultiplied, so the weighted sum is divided by the new alpha. Opaque red
    // at coverage 0.5 over a clear pixel gives alpha 0.5 and red (1 * 0.5 + 0) / 0.5 = 1, so soft
    // edges do not darken.
    auto mix = [&](float s, float dst) { return (s * a + dst * d.a * (1.0f - a)) / outA; };
    t.SetPixel(x, y, Color(mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA));
}

// The pixels first..last of a picture side of size pixels that the span lo..hi reaches. The
// span is clamped to the side before it becomes a pixel index, so a shape reaching far past the
// picture (or to infinity) still covers the side; a span that is not a number covers nothing.
bool PixelSpan(float lo, float hi, int size, int& first, int& last) {
    if (!(lo <= hi)) {
        return false;
    }
    float from = std::max(0.0f, std::floor(lo));
    float to = std::min(static_cast<float>(size - 1), std::ceil(hi));
    // A span wholly beside the picture ends here: -9..-3 on a side of 4 gives from 0 and to -3. A
    // span of -3.2..5.1 on the same side is cut to pixels 0..3.
    if (!(from <= to)) {
        return false;
    }
    first = static_cast<int>(from);
    last = static_cast<int>(to);
    return true;
}

// Paints one distance function at a time into T, which it only refers to, so the texture must
// outlive it. Distances are in pixels and taken at pixel centres.
struct Painter {
    Texture& T;
    float WobbleAmount;
    float Grain;
    int Seed;

    // Fills where area(p) < 0 and strokes its edge, over the box lo..hi.
    template <class Fn>
    void Area(Fn&& area, Vec2 lo, Vec2 hi, const Color& fill, const Color& outline, float width,
              int salt) const {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        if (!PixelSpan(lo.x, hi.x, T.Width(), x0, x1) || !PixelSpan(lo.y, hi.y, T.Height(), y0, y1)) {
            return;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Adding the wave to a signed distance shifts the edge in or out by up to
                // WobbleAmount. The salt gives each shape its own wave, so shapes with equal edges
                // do not wobble alike.
                float d = area(p) + WobbleAmount * Wave(p, Seed + salt);
                if (fill.a > 0.0f) {
                    // Scales the colour by 1 - Grain to 1 + Grain, e.g. 0.96 to 1.04 for 0.04. The
                    // salt is left out, so the grain at a pixel is the same for each shape, as if
                    // it belonged to the paper.
                    float grain = 1.0f + Grain * (Hash(p.x, p.y, Seed) - 0.5f) * 2.0f;
                    Color f(fill.r * grain, fill.g * grain, fill.b * grain, fill.a);
                    // The fill stops half a pixel inside the outline so no paper shows between.
                    Blend(T, x, y, f, 0.5f - d + (width > 0.0f ? 0.5f : 0.0f));
                }
                if (width > 0.0f) {
                    // Hand-drawn lines swell and thin along their length.
                    float w = width * (1.0f + 0.25f * Wave(p * 0.5f, Seed + salt + 7));
                    // The stroke is centred on the edge, with a soft border one pixel wide. At w =
                    // 3, a pixel 1 away gets 0.5 - (1 - 1.5) = 1, full cover, and one 2 away gets
                    // 0.
                    Blend(T, x, y, outline, 0.5f - (std::fabs(d) - w * 0.5f));
                }
            }
        }
    }

    // Draws a line along the places where distance is zero, with no fill. The distances passed in
    // have no sign, so the wobble makes the line thicker or thinner instead of moving it, and it
    // is applied at half strength.
    template <class Fn>
    void Stroke(Fn&& distance, Vec2 lo, Vec2 hi, const Color& color, float width, int salt) const {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        if (!PixelSpan(lo.x, hi.x, T.Width(), x0, x1) || !PixelSpan(lo.y, hi.y, T.Height(), y0, y1)) {
            return;
        }
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float w = width * (1.0f + 0.25f * Wave(p * 0.5f, Seed + salt + 7));
                float d = distance(p) + 0.5f * WobbleAmount * Wave(p, Seed + salt);
                Blend(T, x, y, color, 0.5f - (d - w * 0.5f));
            }
        }
    }
};

// Turns a sample point back into the shape's own unrotated frame, hence the minus sign; the shape
// then appears turned clockwise. At 90 degrees the point (0, 10) below the centre becomes (10, 0),
// so the shape's right end shows at the bottom.
Vec2 Rotate(Vec2 p, float degrees) {
    float a = -degrees * Deg2Rad;
    float c = std::cos(a);
    float s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

} // namespace

// Later shapes cover earlier ones. The texture is not cleared first, so a caller that wants a
// background fills it beforehand; source is used only in error messages.
void DrawShapes(Texture& texture, const std::vector<ShapeDescription>& shapes, float wobble, float grain,
                int seed, const std::string& source) {
    Painter paint{texture, wobble, grain, seed};
    int index = 0;
    for (const ShapeDescription& s : shapes) {
        // Room around a shape's bounds for what is drawn beyond its edge. The defaults give 3 +
        // 2.4 + 2 = 7.4 pixels, while an outline at true distances reaches about 3.6: half of 3
        // swollen by a quarter, 1.2 of wobble and half a pixel of soft edge.
        float pad = s.OutlineWidth + wobble * 2.0f + 2.0f;
        // Shapes are 13 apart because one shape uses offsets up to 12: a face's mouth adds 5 and
        // the line width in Stroke adds 7. A larger offset would share a wave with the next shape.
        const int salt = index * 13;
        if (s.Kind == ShapeKind::Circle) {
            // Size wins over Radius as soon as its x is positive.
            Vec2 radii = s.Size.x > 0.0f ? s.Size * 0.5f : Vec2(s.Radius);
            paint.Area([&](Vec2 p) { return Ellipse(Rotate(p - s.Center, s.Rotation), radii); },
                       s.Center - glm::max(radii.x, radii.y) - pad,
                       s.Center + glm::max(radii.x, radii.y) + pad, s.Fill, s.Outline, s.OutlineWidth, salt);
        } else if (s.Kind == ShapeKind::RoundedRect) {
            Vec2 half = s.Size * 0.5f;
            // Half the diagonal holds the box at every rotation: a Size of (60, 80) has halves
            // (30, 40) and a reach of 50 before padding.
            float reach = glm::length(half) + pad;
            paint.Area([&](Vec2 p) { return RoundedBox(Rotate(p - s.Center, s.Rotation), half, s.Radius); },
                       s.Center - reach, s.Center + reach, s.Fill, s.Outline, s.OutlineWidth, salt);
        } else if (s.Kind == ShapeKind::Polygon || s.Kind == ShapeKind::Line) {
            // Checked before Points[0] is read below, which needs at least one point.
            if (s.Points.size() < (s.Kind == ShapeKind::Line ? 2u : 3u)) {
                Log::Error(source + ": Shapes[" + std::to_string(index) + "]: a " +
                           (s.Kind == ShapeKind::Line ? "Line" : "Polygon") + " needs more points");
                // Skipped shapes are counted too, so the index in a message is the shape's place
                // in the data and the shapes after it keep their salt.
                ++index;
                continue;
            }
            Vec2 lo = s.Points[0];
            Vec2 hi = s.Points[0];
            for (Vec2 p : s.Points) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            if (s.Kind == ShapeKind::Polygon) {
                paint.Area([&](Vec2 p) { return Polygon(p, s.Points); }, lo - pad, hi + pad, s.Fill,
                           s.Outline, s.OutlineWidth, salt);
            } else {
                paint.Stroke(
                    [&](Vec2 p) {
                        float d = 1e9f;
                        // Joins each point to the one before it; the last is not joined to the
                        // first, so the line stays open.
                        for (std::size_t i = 1; i < s.Points.size(); ++i) {
                            d = std::min(d, Segment(p, s.Points[i - 1], s.Points[i]));
                        }
                        return d;
                    },
                    lo - pad, hi + pad, s.Outline, s.OutlineWidth, salt);
            }
        } else if (s.Kind == ShapeKind::Bubble) {
            Vec2 half = s.Size * 0.5f;
            Vec2 toTip = s.Tail - s.Center;
            float len = glm::length(toTip);
            // A tail tip exactly on the centre has no direction, so it is taken as straight down
            // instead of dividing by zero.
            Vec2 dir = len > 0.0f ? toTip / len : Vec2(0.0f, 1.0f);
            Vec2 side(-dir.y, dir.x);
            // The tail starts well inside the body so the two join without a seam.
            Vec2 baseCenter = s.Center + dir * std::min(half.x, half.y) * 0.4f;
            std::vector<Vec2> tail = {baseCenter + side * s.TailWidth * 0.5f, s.Tail,
                                      baseCenter - side * s.TailWidth * 0.5f};
            Vec2 lo = glm::min(s.Center - half, s.Tail) - pad;
            Vec2 hi = glm::max(s.Center + half, s.Tail) + pad;
            // The smaller of two signed distances describes both shapes as one, so the outline
            // runs around body and tail together and no line crosses where they meet.
            paint.Area(
                [&](Vec2 p) { return std::min(RoundedBox(p - s.Center, half, s.Radius), Polygon(p, tail)); },
                lo, hi, s.Fill, s.Outline, s.OutlineWidth, salt);
        } else if (s.Kind == ShapeKind::Face) {
            float r = s.Radius;
            paint.Area([&](Vec2 p) { return Ellipse(p - s.Center, Vec2(r)); }, s.Center - r - pad,
                       s.Center + r + pad, s.Fill, s.Outline, s.OutlineWidth, salt);
            Vec2 eyeL = s.Center + Vec2(-0.35f, -0.15f) * r;
            Vec2 eyeR = s.Center + Vec2(0.35f, -0.15f) * r;
            // Small heads still get eyes of at least 1.5 pixels. With r = 100 an eye is 9 wide and
            // 11.25 tall from its centre, or 14.4 tall when surprised.
            float eye = std::max(1.5f, r * 0.09f);
            float eyeTall = s.Mood == FaceMood::Surprised ? eye * 1.6f : eye * 1.25f;
            for (Vec2 e : {eyeL, eyeR}) {
                // Eyes are filled with the outline colour and given width 0, so they have no
                // stroke of their own.
                paint.Area([&](Vec2 p) { return Ellipse(p - e, Vec2(eye, eyeTall)); }, e - eyeTall - pad,
                           e + eyeTall + pad, s.Outline, s.Outline, 0.0f, salt + 3);
            }
            // The mouth keeps a width of 1.5 even when the head has no outline.
            float mw = std::max(1.5f, s.OutlineWidth);
            Vec2 m = s.Center + Vec2(0.0f, 0.3f * r);
            // Distance to the mouth, with y down. For r = 100 the smile's ends lie about 3 below m
            // and its middle 15 below; the frown's ends lie about 7 below and its middle 5 above.
            // The surprised mouth is a ring, since fabs makes the inside of the ellipse count as
            // distance from its edge. Any other mood gets the straight line.
            auto mouth = [&](Vec2 p) {
                if (s.Mood == FaceMood::Smile) {
                    return Arc(p, m - Vec2(0.0f, 0.25f * r), 0.4f * r, 0.25f * Pi, 0.75f * Pi);
                }
                if (s.Mood == FaceMood::Frown) {
                    return Arc(p, m + Vec2(0.0f, 0.35f * r), 0.4f * r, 1.25f * Pi, 1.75f * Pi);
                }
                if (s.Mood == FaceMood::Surprised) {
                    return std::fabs(Ellipse(p - m, Vec2(0.12f * r, 0.16f * r)));
                }
                return Segment(p, m - Vec2(0.25f * r, 0.0f), m + Vec2(0.25f * r, 0.0f));
            };
            paint.Stroke(mouth, s.Center - r - pad, s.Center + r + pad, s.Outline, mw, salt + 5);
        } else if (s.Kind != UnreadShapeKind) {
            // A number in data (or code) that names no kind; a name that is none was reported as
            // it was read.
            Log::Error(source + ": Shapes[" + std::to_string(index) + "]: unknown shape kind " +
                       std::to_string(static_cast<int>(s.Kind)));
        }
        ++index;
    }
}

} // namespace pw
