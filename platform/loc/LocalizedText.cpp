/*
 * Fetches a term's translation from the Localization service and hands it to the text target on
 * the same object. Enabling registers the component, so that language changes reach Apply, and
 * writes the text at once.
 */
#include "platform/loc/LocalizedText.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/loc/Localization.h"
#include "platform/loc/TextTarget.h"

namespace pw {

PW_COMPONENT(LocalizedText, Component)

void LocalizedText::Describe(TypeBuilder<LocalizedText>& t) {
    t.Field("Term", &LocalizedText::Term).As(FieldRole::NamesTerm());
    t.Field("MaxLineLength", &LocalizedText::MaxLineLength);
    t.Method("SetTerm", &LocalizedText::SetTerm).ArgAs(0, FieldRole::NamesTerm());
    t.Method("Apply", &LocalizedText::Apply);
}

void LocalizedText::SetTerm(std::string term) {
    Term = std::move(term);
    Apply();
}

void LocalizedText::Apply() {
    TranslateOptions options;
    options.MaxLineLength = MaxLineLength;
    _text = GetWorld().Get<Localization>().Translate(Term, options);
    LocalizedTextTarget* target = GetObject().Get<LocalizedTextTarget>();
    if (target == nullptr) {
        // Logged once per component, however often Apply runs; _text already holds the translation
        // by then.
        if (!_reportedNoTarget) {
            _reportedNoTarget = true;
            Log::Error("LocalizedText on '" + GetObject().Name() +
                       "': no text component to write the translation into");
        }
        return;
    }
    target->SetLocalizedText(_text);
}

void LocalizedText::OnEnable() {
    GetWorld().Get<Localization>().Register(*this);
    Apply();
}

// Find may return null when the service is gone, and then there is no list to leave.
void LocalizedText::OnDisable() {
    if (auto* loc = GetWorld().Find<Localization>()) {
        loc->Unregister(*this);
    }
}

} // namespace pw
