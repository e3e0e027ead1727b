#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// Scrolls a column of pictures endlessly: on the first frame its object moves in world y to
// minus half the summed height of its children's sprites over _scrollTime seconds, linearly,
// and starts again from the start without end. Children stacked twice over make the seam
// invisible.
class ScrollingBackground : public Component {
    PW_TYPE(ScrollingBackground)
public:
    static void Describe(TypeBuilder<ScrollingBackground>& t);

    void OnFirstFrame() override;

    float TotalHeight() const { return _totalHeight; }

private:
    // Seconds of one scroll cycle.
    float _scrollTime = 10.0f;
    Vec3 _startPosition{0.0f};
    float _totalHeight = 0.0f;
};

} // namespace pw::game
