#pragma once

#include "platform/render/Sprite.h"

#include <string>
#include <vector>

namespace pw {

// One drawn shape of a ShapeSprite. Coordinates are pixels of the picture, y down.
struct ShapeDescription {
    // "Circle" (Center, Radius; or an ellipse with Size), "RoundedRect" (Center, Size, Radius),
    // "Polygon" (Points), "Line" (Points, an open stroke of OutlineWidth), "Bubble" (a rounded
    // body at Center with Size and Radius and a tail whose tip is Tail, TailWidth wide at the
    // body) or "Face" (a head circle at Center with Radius, two eyes and a mouth of Mood
    // "Smile", "Frown", "Flat" or "Surprised").
    std::string Kind = "Circle";
    Vec2 Center{0.0f};
    Vec2 Size{0.0f};
    float Radius = 0.0f;
    float Rotation = 0.0f; // degrees, clockwise on the picture
    std::vector<Vec2> Points;
    Vec2 Tail{0.0f};
    float TailWidth = 24.0f;
    std::string Mood = "Smile";
    pw::Color Fill = pw::Color::White();
    pw::Color Outline{0.13f, 0.12f, 0.11f, 1.0f};
    float OutlineWidth = 3.0f; // pixels; 0: no outline

    static void Describe(RecordBuilder<ShapeDescription>& r);
};

// A sprite drawn at load from shape descriptions, with a hand-drawn look: outlines wobble a
// little, fills carry a faint paper grain. As a content file:
// {"type": "ShapeSprite", "Size": [256, 128], "Shapes": [{"Kind": "Bubble", ...}], "Wobble": 1.5}
class ShapeSprite : public Sprite {
    PW_TYPE(ShapeSprite)
public:
    // Picture size in pixels.
    Vec2 Size{128.0f, 128.0f};
    std::vector<ShapeDescription> Shapes;
    // Largest outline displacement in pixels; 0 draws exact shapes.
    float Wobble = 1.2f;
    // Strength of the paper grain in fills, 0..1.
    float Grain = 0.04f;
    int Seed = 1;
    pw::Color Background = pw::Color::Clear();

    static void Describe(TypeBuilder<ShapeSprite>& t);
    void OnLoaded() override;

    // Draws the shapes into a new texture and makes this sprite show it whole. Shapes of an
    // unknown kind are skipped after one logged error naming the file and the shape's index.
    void Rasterise();
};

// Draws the shapes into texture (blending over what is there), with the hand-drawn look.
void DrawShapes(Texture& texture, const std::vector<ShapeDescription>& shapes, float wobble, float grain,
                int seed, const std::string& source);

} // namespace pw
