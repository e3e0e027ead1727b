#pragma once

namespace pw {
class Object;
}

namespace pw::game {

// Transform helpers for scene set-ups.
class GO_Extensions {
public:
    // Moves aParent to the mean world position of its direct children without moving them (each
    // is detached while the parent moves and attached again in its old order). Nothing happens to
    // an object without children.
    static void CenterOnChildren(Object& aParent);
};

} // namespace pw::game
