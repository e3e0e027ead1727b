/*
 * With tracing on, logs an event before delivering it, so events its listeners send are logged
 * after it.
 */
#include "platform/toolkit/ToolkitEvents.h"

#include "platform/core/Log.h"

namespace pw::toolkit {

void ToolkitEvents::Send(const std::string& name) {
    if (_world.Options().Trace) {
        Log::Info("toolkit-event: " + name);
    }
    Deliver(name);
}

} // namespace pw::toolkit
