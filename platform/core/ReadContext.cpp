#include "platform/core/ReadContext.h"

#include "platform/core/Log.h"

namespace pw {

namespace {

// Messages quote the data they refuse; hostile data (a megabyte of text, a list nested 40,000
// deep) is quoted in part, so that one bad value gives one readable line.
constexpr std::size_t MaxMessageLength = 400;

std::string Bounded(const std::string& message) {
    if (message.size() <= MaxMessageLength) {
        return message;
    }
    std::size_t cut = MaxMessageLength;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) {
        --cut; // not inside a UTF-8 character
    }
    return message.substr(0, cut) + "... (" + std::to_string(message.size()) + " bytes)";
}

} // namespace

void ReadContext::Error(const std::string& full) {
    ++ErrorCount;
    const std::string message = Bounded(full);
    if (Errors != nullptr) {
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
