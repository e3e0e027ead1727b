/*
 * Registers the rich text field with its visible-character limit and works out how many characters
 * that limit lets show.
 */
#include "platform/ui/RichText.h"

#include <algorithm>

namespace pw {

PW_COMPONENT(RichText, TextBase)

void RichText::Describe(TypeBuilder<RichText>& t) {
    t.Field("MaxVisibleCharacters", &RichText::MaxVisibleCharacters);
    t.Method("SetMaxVisibleCharacters", &RichText::SetMaxVisibleCharacters);
}

int RichText::VisibleCharacterCount() const {
    // A negative limit shows none.
    return std::clamp(MaxVisibleCharacters, 0, CharacterCount());
}

} // namespace pw
