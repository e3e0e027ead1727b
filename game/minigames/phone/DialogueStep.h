#pragma once

#include "platform/core/Reflection.h"

#include <string>
#include <vector>

namespace pw::game {

// One step of a phone conversation. Only the lengths of the lists are read: the texts come from
// the terms of the chat (see PhoneGameHandler).
struct DialogueStep {
    // As many entries as the step offers answer options.
    std::vector<std::string> OptionFullStrings;
    // Not read.
    std::vector<std::string> OptionShortStrings;
    // 0 entries: the other side does not reply; otherwise how many distinct replies exist.
    std::vector<std::string> ReplyStrings;

    static void Describe(RecordBuilder<DialogueStep>& r) {
        r.Field("OptionFullStrings", &DialogueStep::OptionFullStrings)
            .Field("OptionShortStrings", &DialogueStep::OptionShortStrings)
            .Field("ReplyStrings", &DialogueStep::ReplyStrings);
    }
};

} // namespace pw::game
