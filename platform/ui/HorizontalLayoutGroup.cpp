/*
 * Ties the type to LayoutGroup, whose Arrange does the placing.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

namespace pw {

PW_COMPONENT(HorizontalLayoutGroup, LayoutGroup)

} // namespace pw
