#include "platform/core/NearestName.h"

#include "platform/core/TypeRegistry.h"

#include <algorithm>

namespace pw {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Levenshtein distance over lower-cased letters, one row at a time.
std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, change});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string NearestName(std::string_view name, const std::vector<std::string>& known) {
    // Names from content can be anything: a long one is no slip of the keyboard.
    if (name.empty() || name.size() > 200) {
        return {};
    }
    const std::size_t allowed = std::max<std::size_t>(1, name.size() / 3);
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& candidate : known) {
        if (candidate == name || candidate.size() > name.size() + allowed ||
            candidate.size() + allowed < name.size()) {
            continue;
        }
        const std::size_t d = Distance(name, candidate);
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

} // namespace pw
