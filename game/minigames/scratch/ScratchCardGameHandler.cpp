/*
 * Adds up rubbing time and, from the limit on, fades the card and notifies the state machine.
 * ScratchCard calls ValidateScore for its drags and clicks, and the fade works back on that card
 * through its Color and UpdateAlpha. Nothing latches the end, so a call past the limit runs the
 * ending again.
 */
#include "game/minigames/scratch/ScratchCardGameHandler.h"

#include "game/minigames/scratch/ScratchCard.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

#include <sstream>

namespace pw::game {

PW_COMPONENT(ScratchCardGameHandler, Component)

void ScratchCardGameHandler::Describe(TypeBuilder<ScratchCardGameHandler>& t) {
    t.Field("_maxScoreBeforeContinue", &ScratchCardGameHandler::_maxScoreBeforeContinue)
        .Field("_externalStateMachine", &ScratchCardGameHandler::_externalStateMachine)
        .As(FieldRole::SendsFixedEvent("EndGameExternal"))
        .Field("MotherCanvas", &ScratchCardGameHandler::MotherCanvas);
    t.Method("ValidateScore", &ScratchCardGameHandler::ValidateScore);
}

void ScratchCardGameHandler::OnCreate() {
    _scratchCard = Ref<ScratchCard>(Get<ScratchCard>());
}

void ScratchCardGameHandler::ValidateScore() {
    // Time is added per call, not per frame: two rub events in one 0.02 s frame add 0.04.
    _score += static_cast<float>(GetWorld().GetTime().FrameDeltaTime);
    std::ostringstream line;
    line << "current score" << _score;
    Log::Info(line.str());
    if (_score < static_cast<float>(_maxScoreBeforeContinue)) {
        return;
    }
    if (!_scratchCard) {
        _scratchCard = Ref<ScratchCard>(Get<ScratchCard>()); // added after this handler
    }
    if (ScratchCard* card = _scratchCard.Get()) {
        Ref<ScratchCard> target(card);
        GetWorld().Get<Tweens>().FromTo<pw::Color>(
            card,
            [target](pw::Color c) {
                if (ScratchCard* live = target.Get()) {
                    // Color must be set first, since UpdateAlpha copies it to the material and
                    // ignores its argument.
                    live->Color = c;
                    live->UpdateAlpha(c.a);
                }
            },
            card->Color, pw::Color(1.0f, 1.0f, 1.0f, 0.2f), 2.0f);
    }
    // Sent at once, without waiting for the 2 s fade, and also when no card was found.
    SendEventTo(_externalStateMachine, "EndGameExternal", *this, "_externalStateMachine", &_reportedMachine);
}

} // namespace pw::game
