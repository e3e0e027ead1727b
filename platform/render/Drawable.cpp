#include "platform/render/Drawable.h"

namespace pw {

PW_COMPONENT(Drawable, Component)

} // namespace pw
