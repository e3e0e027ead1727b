#pragma once

#include "platform/core/Component.h"

#include <cstddef>
#include <vector>

namespace pw::toolkit {
class MultipleObjectPooler;
}

namespace pw::game {

class CameraBehavior;

// The swim level's controller: the ground pool's pieces (entries 0 and 1 regular, from 2 on the
// event pieces), the slow-down of the world to a stop, and the end of the game.
class SwimGameController : public Component {
    PW_TYPE(SwimGameController)
public:
    Ref<toolkit::MultipleObjectPooler> EventSpawner;
    // Set by designers; not read by the controller.
    Ref<CameraBehavior> MainCamera;
    Ref<Object> PlayerObject;

    static void Describe(TypeBuilder<SwimGameController>& t);

    void TriggerEvent();
    // The world glides from its speed to a stop over duration seconds; its speed stops growing.
    void SlowDown(float duration);
    void ResetGround();
    // From now on only event piece index spawns.
    void StartTunnel(int index);

    std::size_t EventCount() const { return _eventObjects.size(); }

    void OnFirstFrame() override;

private:
    toolkit::MultipleObjectPooler* Pooler(const char* operation);
    std::vector<std::size_t> _eventObjects; // entry indices of the pooler
    int _currentEvent = 0;
};

} // namespace pw::game
