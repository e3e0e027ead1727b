#pragma once

#include "platform/core/Component.h"

#include <string>

namespace pw {

class LocalizedTextTarget;

// Shows the translation of a term in the text component on its object (any component that
// implements LocalizedTextTarget). The text is written when enabled, on the first frame, when
// the term is set and whenever the current language changes.
class LocalizedText : public Component {
    PW_TYPE(LocalizedText)
public:
    // Term id in the term tables; default empty (shows empty text).
    std::string Term;
    // Wrap right-to-left text at this many characters; 0 (default) for none.
    int MaxLineLength = 0;

    static void Describe(TypeBuilder<LocalizedText>& t);

    const std::string& GetTerm() const { return Term; }
    // Sets the term and writes its translation at once (also when the term is unchanged, so a
    // caller can force a refresh).
    void SetTerm(std::string term);
    // Writes the current translation into the text component.
    void Apply();
    // The last text written, for callers that measure it.
    const std::string& Text() const { return _text; }

    void OnEnable() override;
    // Written again once the text components on the object have set themselves up.
    void OnFirstFrame() override { Apply(); }
    void OnDisable() override;

private:
    std::string _text;
    bool _reportedNoTarget = false;
};

} // namespace pw
