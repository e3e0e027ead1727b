#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw {
class StateMachine;
}

namespace pw::game {

// The first-run language choice: a button calls ChangeLanguage with its language, which then
// holds for good and tells the waiting state machine.
class LanguageSelector : public Component {
    PW_TYPE(LanguageSelector)
public:
    static constexpr const char* StartEvent = "StartExternal";

    // Told "StartExternal" once a language was chosen.
    Ref<StateMachine> ExternalStateMachine;

    static void Describe(TypeBuilder<LanguageSelector>& t);

    // Sets the current language, stores it under "Language" and sends "StartExternal" to
    // ExternalStateMachine. Without a machine the language is still set and stored.
    void ChangeLanguage(const std::string& lang);
};

} // namespace pw::game
