#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

enum class TypeKind;
struct TypeInfo;

// The known name nearest to name (edit distance, letter case ignored) when it is near enough to be
// a slip of the keyboard (about a third of the letters); empty otherwise.
std::string NearestName(std::string_view name, const std::vector<std::string>& known);
// " (did you mean \"NAME\"?)" for the nearest known name, or nothing when none is near.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& known);
// The same over the registered type names of a kind, and over the fields of a type.
std::string DidYouMeanType(std::string_view name, TypeKind kind);
std::string DidYouMeanField(std::string_view name, const TypeInfo& type);
std::string DidYouMeanOperation(std::string_view name, const TypeInfo& type);

} // namespace pw
