#pragma once

#include "platform/ui/TextBase.h"

namespace pw {

// The plain text field. Markup (<b>, <color=...> and the rest, see TextMarkup) is honoured
// unless RichText is off.
class Text : public TextBase {
    PW_TYPE(Text)
public:
    // Read markup in the text; default true.
    bool RichText = true;

    static void Describe(TypeBuilder<Text>& t);

protected:
    bool RichTextEnabled() const override { return RichText; }
};

} // namespace pw
