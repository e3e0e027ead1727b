/*
 * Recentres a parent by detaching its children, moving it and attaching them again.
 */
#include "game/pointer/GO_Extensions.h"

#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace pw::game {

void GO_Extensions::CenterOnChildren(Object& aParent) {
    // A copy, because SetParent changes the parent's own list during the loops; it also keeps the
    // detached children alive.
    std::vector<std::shared_ptr<Object>> children = aParent.Children();
    if (children.empty()) {
        return;
    }
    Vec3 sum(0.0f);
    for (const auto& child : children) {
        sum += child->Position();
        child->SetParent(nullptr, true);
    }
    aParent.SetPosition(sum / static_cast<float>(children.size()));
    for (const auto& child : children) {
        child->SetParent(&aParent, true);
    }
}

} // namespace pw::game
