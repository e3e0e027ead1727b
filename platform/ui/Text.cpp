/*
 * Registers the plain text field and describes its markup switch.
 */
#include "platform/ui/Text.h"

namespace pw {

PW_COMPONENT(Text, TextBase)

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("RichText", &Text::RichText);
}

} // namespace pw
