/*
 * Puts the chosen language in force, stores it and then sends the start event to the external
 * state machine.
 */
#include "game/settings/LanguageSelector.h"

#include "game/settings/SettingsManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fsm/StateMachine.h"
#include "platform/loc/Localization.h"

namespace pw::game {

PW_COMPONENT(LanguageSelector, Component)

void LanguageSelector::Describe(TypeBuilder<LanguageSelector>& t) {
    t.Field("ExternalStateMachine", &LanguageSelector::ExternalStateMachine)
        .As(FieldRole::SendsFixedEvent(StartEvent));
    t.Method("ChangeLanguage", &LanguageSelector::ChangeLanguage);
}

void LanguageSelector::ChangeLanguage(const std::string& lang) {
    // Setting and storing come before the event, so whatever the machine does on it already finds
    // the new language in both places. They also hold when the machine is missing and the method
    // returns early.
    GetWorld().Get<Localization>().SetCurrentLanguage(lang);
    GetWorld().Settings().SetString(SettingsManager::LanguageKey, lang);
    StateMachine* machine = ExternalStateMachine.Get();
    if (machine == nullptr) {
        Log::Error("LanguageSelector: no ExternalStateMachine to send " + std::string(StartEvent) +
                   " to (object " + GetObject().Path() + ")");
        return;
    }
    machine->SendEvent(StartEvent);
}

} // namespace pw::game
