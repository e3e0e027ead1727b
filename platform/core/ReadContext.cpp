/*
 * Counts read errors and sends them to the collected list or the log, and queues deferred work or
 * runs it at once.
 */
#include "platform/core/ReadContext.h"

#include "platform/core/Log.h"

namespace pw {

void ReadContext::Error(const std::string& message) {
    ++ErrorCount;
    if (Errors != nullptr) {
        // Collected messages leave out file and object path, so whoever reads the list has to know
        // them.
        Errors->push_back(Field.empty() ? message : Field + ": " + message);
        return;
    }
    std::string text = File.empty() ? std::string("<data>") : File;
    text += ": ";
    text += ObjectPath.empty() ? std::string("<root>") : ObjectPath;
    if (!Field.empty()) {
        text += ": ";
        text += Field;
    }
    text += ": ";
    text += message;
    Log::Error(text);
}

void ReadContext::Defer(std::function<void()> fn) {
    if (Deferred != nullptr) {
        Deferred->push_back(std::move(fn));
    } else {
        fn();
    }
}

} // namespace pw
