/*
 * Registers the vertical layout group as a component derived from LayoutGroup.
 */
#include "platform/ui/VerticalLayoutGroup.h"

namespace pw {

PW_COMPONENT(VerticalLayoutGroup, LayoutGroup)

} // namespace pw
