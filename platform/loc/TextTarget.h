#pragma once

#include <string>

namespace pw {

// Implemented by the text components (plain and rich text) that a LocalizedText on the same
// object writes its translation into. Keeps localisation free of the UI package.
class LocalizedTextTarget {
public:
    virtual ~LocalizedTextTarget() = default;
    // Replaces the shown text; called whenever the term or the current language changes.
    virtual void SetLocalizedText(const std::string& text) = 0;
};

} // namespace pw
