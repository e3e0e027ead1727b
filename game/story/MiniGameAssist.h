#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/DesignerEvent.h"
#include "platform/fsm/StateMachine.h"

#include <string>

namespace pw::game {

// Offers to skip a mini-game the player keeps failing. The game (or its scene data) reports
// each failure (a game over, a lost level) with ReportFailure; from the FailuresBeforeOffer-th
// on, while the player's "MiniGameAssist" preference is on, the Offer object is shown. Skip ends
// the game as a win would: it sends WinEvent to ExternalStateMachine and raises OnSkip (for games
// that move the story on otherwise), once. Decline hides the offer until the next failure.
class MiniGameAssist : public Component {
    PW_TYPE(MiniGameAssist)
public:
    // Failures before the offer shows; default 2.
    int FailuresBeforeOffer = 2;
    // The offer (a panel with skip and keep-trying buttons), hidden until offered.
    Ref<Object> Offer;
    // Without an Offer in the scene, the offer is cloned from this template when first needed.
    AssetRef<Template> OfferTemplate;
    // The machine told of a skip, and the event a win sends it; default "EndGameExternal".
    Ref<StateMachine> ExternalStateMachine;
    std::string WinEvent = "EndGameExternal";
    // Raised once on a skip, after the event is sent.
    DesignerEvent OnSkip;

    static void Describe(TypeBuilder<MiniGameAssist>& t);

    void ReportFailure();
    void Skip();
    void Decline();
    // A fresh start of the game (a new visit): the count goes back to 0.
    void ResetFailures();

    int Failures() const { return _failures; }
    bool IsOffering() const;
    bool WasSkipped() const { return _skipped; }

    void OnCreate() override;

private:
    void ShowOffer(bool show);

    int _failures = 0;
    bool _skipped = false;
};

} // namespace pw::game
