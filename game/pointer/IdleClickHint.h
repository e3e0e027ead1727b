#pragma once

#include "platform/core/Component.h"

namespace pw::game {

// On an object that waits to be clicked (a clickable spot): once the player has done nothing for
// DelaySeconds while the object is active, its Hint object shows and pulses, so that a player
// who does not know how to go on sees where to press. Any press of the pointer, a touch or a key
// hides the hint again and starts the wait afresh.
class IdleClickHint : public Component {
    PW_TYPE(IdleClickHint)
public:
    // The indicator shown; it is kept inactive while hidden. None: nothing is shown.
    Ref<Object> Hint;
    // Seconds without input before the hint shows. Default 3.
    float DelaySeconds = 3.0f;
    // Seconds of one pulse of the hint's size; 0 keeps it still. Default 1.
    float PulseSeconds = 1.0f;
    // How much the hint grows at the top of a pulse, as a fraction of its size. Default 0.15.
    float PulseAmount = 0.15f;

    static void Describe(TypeBuilder<IdleClickHint>& t);

    bool HintShown() const { return _shown; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Show(bool shown);

    double _idleSeconds = 0.0;
    bool _shown = false;
    bool _haveRestScale = false;
    Vec3 _restScale{1.0f};
};

} // namespace pw::game
