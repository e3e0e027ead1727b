#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// A diagnostic: one second after its first frame it logs how many audio managers the loaded
// scenes hold, and the name of each one's object.
class FindAllComponentsInScene : public Component {
    PW_TYPE(FindAllComponentsInScene)
public:
    static void Describe(TypeBuilder<FindAllComponentsInScene>& t);

    void OnFirstFrame() override;
    void Report();
};

} // namespace pw::game
