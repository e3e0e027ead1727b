#pragma once

#include "game/minigames/swipe/BasicCardData.h"
#include "game/minigames/swipe/UISwipeableView.h"

namespace pw::game {

// The stack of profile cards of the dating-card game.
class UISwipeableViewBasic : public UISwipeableView<BasicCardData> {
    PW_TYPE(UISwipeableViewBasic)
public:
    // Builds the stack over the list.
    void UpdateData(const std::vector<BasicCardData>& list) { Initialize(list); }
    // Swaps the list; the next recycled card shows its first entry.
    void RefreshData(const std::vector<BasicCardData>& list) { RefreshStack(list); }
};

} // namespace pw::game
