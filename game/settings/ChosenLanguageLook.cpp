/*
 * Compares the button's Language with the current language each frame and passes the result to the
 * ButtonLook on the same object, so no change event is needed. Without a ButtonLook the frame does
 * nothing; OnValidate is what reports it.
 */
#include "game/settings/ChosenLanguageLook.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/loc/Localization.h"
#include "platform/uikit/ButtonLook.h"

namespace pw::game {

PW_COMPONENT(ChosenLanguageLook, Component)

void ChosenLanguageLook::Describe(TypeBuilder<ChosenLanguageLook>& t) {
    t.Field("Language", &ChosenLanguageLook::Language);
}

void ChosenLanguageLook::OnFrame() {
    if (auto* look = GetObject().Get<ButtonLook>()) {
        look->SetChosen(GetWorld().Get<Localization>().CurrentLanguage() == Language);
    }
}

void ChosenLanguageLook::OnValidate() {
    if (GetObject().Get<ButtonLook>() == nullptr) {
        Log::Error("ChosenLanguageLook on '" + GetObject().Path() + "': no ButtonLook on the object");
    }
}

} // namespace pw::game
