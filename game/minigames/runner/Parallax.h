#pragma once

#include "platform/toolkit/ObjectBounds.h"

namespace pw::game {

// An endless layer: the object and a clone of it laid right after it scroll along
// ParallaxDirection by ParallaxSpeed / 10 times the level speed (1 without a level) units per
// second, and both jump back by one width once the layer has gone a whole width past its start,
// so the pair always covers the view.
class Parallax : public toolkit::ObjectBounds {
    PW_TYPE(Parallax)
public:
    enum class PossibleDirections { Left = 0, Right = 1, Up = 2, Down = 3, Forwards = 4, Backwards = 5 };
    PW_NESTED_ENUM(PossibleDirections, {"Left", 0}, {"Right", 1}, {"Up", 2}, {"Down", 3}, {"Forwards", 4},
                   {"Backwards", 5})

    float ParallaxSpeed = 0.0f;
    PossibleDirections ParallaxDirection = PossibleDirections::Left;

    static void Describe(TypeBuilder<Parallax>& t);

    Object* Clone() const { return _clone.Get(); }
    float Width() const { return _width; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool ResetDue() const;
    Ref<Object> _clone;
    Vec3 _movement{0.0f};
    Vec3 _initialPosition{0.0f};
    Vec3 _newPosition{0.0f};
    Vec3 _direction{0.0f};
    float _width = 0.0f;
    bool _ready = false;
};

} // namespace pw::game
