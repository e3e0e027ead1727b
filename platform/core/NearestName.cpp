/*
 * Builds the "did you mean" hint for a name that is not known. The type, field and operation
 * variants collect registered names as candidates, NearestName picks the closest by edit distance,
 * and DidYouMean wraps it in text or gives an empty string. Nothing is kept between calls: the
 * candidates are gathered afresh each time.
 */
#include "platform/core/NearestName.h"

#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace pw {

namespace {

// Folds ASCII letters alone; other bytes, such as those of UTF-8 letters, compare as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Edits between two names (a letter put in, left out, changed, or two neighbours swapped).
std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t w = b.size() + 1;
    // Cell i * w + j holds the edits between the first i letters of a and the first j of b, so the
    // last cell is the answer.
    std::vector<std::size_t> d((a.size() + 1) * w);
    for (std::size_t i = 0; i <= a.size(); ++i) {
        for (std::size_t j = 0; j <= b.size(); ++j) {
            if (i == 0 || j == 0) {
                d[i * w + j] = i + j;
                continue;
            }
            const std::size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            std::size_t best =
                std::min({d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + change});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1])) {
                best = std::min(best, d[(i - 2) * w + j - 2] + 1);
            }
            d[i * w + j] = best;
        }
    }
    return d.back();
}

} // namespace

std::string NearestName(std::string_view name, const std::vector<std::string>& known) {
    // Names from content can be anything: a long one is no slip of the keyboard.
    if (name.empty() || name.size() > 200) {
        return {};
    }
    // Nine letters allow 3 edits and five allow 1, so "Ligth" still finds "Light": the swap counts
    // as one edit. The lower bound of 1 serves names of one or two letters.
    const std::size_t allowed = std::max<std::size_t>(1, name.size() / 3);
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& candidate : known) {
        // A gap in length needs at least that many edits, so such candidates could not pass
        // anyway. Adding on both sides avoids a subtraction that would wrap below zero.
        if (candidate == name || candidate.size() > name.size() + allowed ||
            candidate.size() + allowed < name.size()) {
            continue;
        }
        const std::size_t d = Distance(name, candidate);
        // Strictly less, so the earliest candidate wins a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& known) {
    const std::string nearest = NearestName(name, known);
    return nearest.empty() ? std::string() : " (did you mean \"" + nearest + "\"?)";
}

std::string DidYouMeanType(std::string_view name, TypeKind kind) {
    std::vector<std::string> names;
    for (const TypeInfo* type : TypeRegistry::All()) {
        if (type->Kind == kind) {
            names.push_back(type->Name);
        }
    }
    return DidYouMean(name, names);
}

std::string DidYouMeanField(std::string_view name, const TypeInfo& type) {
    std::vector<std::string> names;
    for (const FieldInfo* field : type.AllFields()) {
        names.push_back(field->Name);
    }
    return DidYouMean(name, names);
}

std::string DidYouMeanOperation(std::string_view name, const TypeInfo& type) {
    std::vector<std::string> names;
    for (const MethodInfo* method : type.AllMethods()) {
        names.push_back(method->Name);
    }
    return DidYouMean(name, names);
}

} // namespace pw
