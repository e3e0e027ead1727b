/*
 * Makes the parent's size fitter work afresh by switching it off and on, with OnFirstFrame finding
 * the fitter and Refit doing the switching.
 */
#include "game/minigames/phone/PhoneStaticMessage.h"

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/RichText.h"

namespace pw::game {

PW_COMPONENT(PhoneStaticMessage, Component)

void PhoneStaticMessage::Describe(TypeBuilder<PhoneStaticMessage>&) {}

void PhoneStaticMessage::OnFirstFrame() {
    _tmp = Ref<RichText>(GetObject().GetInChildren<RichText>(true));
    Object* parent = GetObject().Parent();
    _contentSizeFitter =
        Ref<ContentSizeFitter>(parent != nullptr ? parent->Get<ContentSizeFitter>() : nullptr);
    StartRoutine(Refit());
}

Routine PhoneStaticMessage::Refit() {
    co_await EndOfFrame();
    if (ContentSizeFitter* fitter = _contentSizeFitter.Get()) {
        fitter->SetEnabled(false);
    }
    // Both waits are needed to keep the fitter off across a whole frame.
    co_await NextFrame();
    co_await EndOfFrame();
    // Fetched again because the parent may be gone after the waits.
    if (ContentSizeFitter* fitter = _contentSizeFitter.Get()) {
        fitter->SetEnabled(true);
    }
}

} // namespace pw::game
