/*
 * Registers the probe so that JSON action lists can name it.
 */
#include "FsmTestSupport.h"

namespace pw::test {
PW_REGISTER_NAMED(ProbeAction, "ProbeAction", TypeKind::Action, MachineAction)
} // namespace pw::test
