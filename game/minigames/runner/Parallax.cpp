/*
 * Scrolls an object and its copy in step to form a repeating layer. The first frame measures the
 * width along the scroll axis, records the start and makes the copy. Later frames move both by the
 * same amount and then test the original's position alone to decide whether the pair jumps back.
 */
#include "game/minigames/runner/Parallax.h"

#include "platform/core/World.h"
#include "platform/toolkit/RunLevel.h"

namespace pw::game {

PW_COMPONENT(Parallax, toolkit::ObjectBounds)

void Parallax::Describe(TypeBuilder<Parallax>& t) {
    t.Field("ParallaxSpeed", &Parallax::ParallaxSpeed)
        .Field("ParallaxDirection", &Parallax::ParallaxDirection);
}

namespace {
// The index selects the x, y or z component of a vector. It must name the same axis as UnitOf,
// since the width is measured on one and the movement runs along the other.
int AxisOf(Parallax::PossibleDirections d) {
    switch (d) {
    case Parallax::PossibleDirections::Left:
    case Parallax::PossibleDirections::Right:
        return 0;
    case Parallax::PossibleDirections::Up:
    case Parallax::PossibleDirections::Down:
        return 1;
    default:
        return 2;
    }
}

Vec3 UnitOf(Parallax::PossibleDirections d) {
    switch (d) {
    case Parallax::PossibleDirections::Left:
        return {-1.0f, 0.0f, 0.0f};
    case Parallax::PossibleDirections::Right:
        return {1.0f, 0.0f, 0.0f};
    case Parallax::PossibleDirections::Up:
        return {0.0f, 1.0f, 0.0f};
    case Parallax::PossibleDirections::Down:
        return {0.0f, -1.0f, 0.0f};
    case Parallax::PossibleDirections::Forwards:
        return {0.0f, 0.0f, 1.0f};
    default:
        return {0.0f, 0.0f, -1.0f};
    }
}
} // namespace

void Parallax::OnFirstFrame() {
    int axis = AxisOf(ParallaxDirection);
    _width = GetBounds().Size()[axis];
    Vec3 position = GetObject().Position();
    _newPosition = position;
    _newPosition[axis] += _width;
    _direction = UnitOf(ParallaxDirection);
    _initialPosition = position;
    Object* clone = GetWorld().Clone(GetObject(), _newPosition, GetObject().Rotation(), GetObject().Parent());
    if (clone != nullptr) {
        // The copy brings its own Parallax components. Left on it, they would move it a second
        // time and make further copies, so they go at once.
        for (Parallax* p : clone->GetAll<Parallax>()) {
            GetWorld().DestroyImmediate(p);
        }
        _clone = Ref<Object>(clone);
    }
    _ready = true;
}

// Tests how far the original has gone from its start, in the scroll direction only. With a width
// of 20 and a start at 0, Left is due below -20 and Right above 20.
bool Parallax::ResetDue() const {
    Vec3 p = GetObject().Position();
    switch (ParallaxDirection) {
    case PossibleDirections::Left:
        return p.x + _width < _initialPosition.x;
    case PossibleDirections::Right:
        return _initialPosition.x < p.x - _width;
    case PossibleDirections::Up:
        return _initialPosition.y < p.y - _width;
    case PossibleDirections::Down:
        return _initialPosition.y > p.y + _width;
    case PossibleDirections::Forwards:
        return _initialPosition.z < p.z - _width;
    default:
        return _initialPosition.z > p.z + _width;
    }
}

void Parallax::OnFrame() {
    if (!_ready) {
        return;
    }
    toolkit::RunLevel* level = toolkit::RunLevel::Current();
    float levelSpeed = level != nullptr ? level->LevelSpeed() : 1.0f;
    _movement = _direction * (ParallaxSpeed / 10.0f) * levelSpeed *
                static_cast<float>(GetWorld().GetTime().DeltaTime);
    Object* clone = _clone.Get();
    if (clone != nullptr) {
        clone->Translate(_movement);
    }
    GetObject().Translate(_movement);
    if (ResetDue()) {
        // Going back by exactly one width keeps the overshoot: at -20.5 with width 20 the layer
        // lands on -0.5, so the scroll shows no hitch. The copy takes the same step to keep its
        // distance.
        Vec3 back = -_direction * _width;
        GetObject().Translate(back);
        if (clone != nullptr) {
            clone->Translate(back);
        }
    }
}

} // namespace pw::game
