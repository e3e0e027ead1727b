#pragma once

#include "platform/ui/TextBase.h"

namespace pw {

// The rich-text field: markup always read, and a visible-character limit that shows only the
// first MaxVisibleCharacters laid-out characters (the typing reveal of bubbles and chats sets
// it character by character). CharacterCount() is the laid-out count, markup excluded;
// GetText() the text string with its markup.
class RichText : public TextBase {
    PW_TYPE(RichText)
public:
    // Characters that show; default 99999 (all).
    int MaxVisibleCharacters = 99999;

    static void Describe(TypeBuilder<RichText>& t);

    void SetMaxVisibleCharacters(int count) { MaxVisibleCharacters = count; }
    // How many characters show now: the limit, or fewer when the text is shorter.
    int VisibleCharacterCount() const;

protected:
    bool RichTextEnabled() const override { return true; }
    int VisibleLimit() const override { return MaxVisibleCharacters; }
};

} // namespace pw
