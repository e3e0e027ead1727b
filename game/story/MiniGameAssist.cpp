/*
 * Counts reported failures and, past a threshold, shows an offer object that leads to Skip or
 * Decline. Showing and hiding both go through ShowOffer, which also creates the offer on demand. A
 * skip latches a flag that turns later failure reports and skips into no-ops.
 */
#include "game/story/MiniGameAssist.h"

#include "game/settings/PlayerPreferences.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace pw::game {

PW_COMPONENT(MiniGameAssist, Component)

void MiniGameAssist::Describe(TypeBuilder<MiniGameAssist>& t) {
    t.Field("FailuresBeforeOffer", &MiniGameAssist::FailuresBeforeOffer)
        .Field("Offer", &MiniGameAssist::Offer)
        .Field("OfferTemplate", &MiniGameAssist::OfferTemplate)
        .Field("ExternalStateMachine", &MiniGameAssist::ExternalStateMachine)
        .Field("WinEvent", &MiniGameAssist::WinEvent)
        .As(FieldRole::SendsEventTo("ExternalStateMachine"))
        .Field("OnSkip", &MiniGameAssist::OnSkip)
        .Method("ReportFailure", &MiniGameAssist::ReportFailure)
        .Method("Skip", &MiniGameAssist::Skip)
        .Method("Decline", &MiniGameAssist::Decline)
        .Method("ResetFailures", &MiniGameAssist::ResetFailures);
}

void MiniGameAssist::OnCreate() {
    ShowOffer(false);
}

bool MiniGameAssist::IsOffering() const {
    const Object* offer = Offer.Get();
    return offer != nullptr && offer->ActiveSelf();
}

void MiniGameAssist::ShowOffer(bool show) {
    // Hiding never creates an offer; the clone is kept in Offer, so later shows reuse it while it
    // lives.
    if (show && Offer.Get() == nullptr && OfferTemplate) {
        Offer = Ref<Object>(GetWorld().Clone(*OfferTemplate, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f)));
    }
    if (Object* offer = Offer.Get()) {
        offer->SetActive(show);
    }
}

void MiniGameAssist::ReportFailure() {
    if (_skipped) {
        return;
    }
    ++_failures;
    // With a threshold of 2, the first failure is only counted; the second and each later one show
    // the offer, even after Decline, which keeps the count. Failures also count while the
    // preference is off.
    if (_failures >= FailuresBeforeOffer &&
        PlayerPreference(GetWorld(), Preference::MiniGameAssist) >= 0.5f) {
        ShowOffer(true);
    }
}

void MiniGameAssist::Skip() {
    if (_skipped) {
        return;
    }
    // Set before the event and OnSkip go out, so a listener that calls Skip or ReportFailure again
    // returns at once.
    _skipped = true;
    ShowOffer(false);
    if (StateMachine* machine = ExternalStateMachine.Get()) {
        machine->SendEvent(WinEvent);
    } else if (OnSkip.Calls.empty()) {
        Log::Warning("MiniGameAssist on " + GetObject().Path() +
                     ": a skip reaches nothing (no ExternalStateMachine, no OnSkip calls)");
    }
    OnSkip.Raise({});
}

void MiniGameAssist::Decline() {
    ShowOffer(false);
}

void MiniGameAssist::ResetFailures() {
    _failures = 0;
    ShowOffer(false);
}

} // namespace pw::game
