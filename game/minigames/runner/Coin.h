#pragma once

#include "platform/toolkit/Pickable.h"

namespace pw::game {

// A pick-up worth PointsToAdd points (default 10).
class Coin : public toolkit::Pickable {
    PW_TYPE(Coin)
public:
    int PointsToAdd = 10;

    static void Describe(TypeBuilder<Coin>& t);
    void Picked() override;
};

} // namespace pw::game
