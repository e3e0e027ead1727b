#pragma once

#include "platform/core/Component.h"
#include "platform/fsm/StateMachine.h"
#include "platform/ui/Canvas.h"

namespace pw::game {

class ScratchCard;

// Score and end of the scratch card, on the card's object. The score is the time spent rubbing:
// every rub event adds the frame's time. At the limit the card fades to a faint see-through
// white over 2 s and "EndGameExternal" goes to the state machine; later rubs do it again (a new
// fade from the current colour and a new event), so the machine decides when the game is over.
class ScratchCardGameHandler : public Component {
    PW_TYPE(ScratchCardGameHandler)
public:
    // Seconds of rubbing until the game ends; default 200.
    int _maxScoreBeforeContinue = 200;
    // Receives "EndGameExternal".
    Ref<StateMachine> _externalStateMachine;
    // Designer reference; not read.
    Ref<Canvas> MotherCanvas;

    static void Describe(TypeBuilder<ScratchCardGameHandler>& t);

    // Adds this frame's time to the score; ends the game at the limit.
    void ValidateScore();
    float Score() const { return _score; }

    void OnCreate() override;

private:
    float _score = 0.0f;
    Ref<ScratchCard> _scratchCard;
    bool _reportedMachine = false;
};

} // namespace pw::game
