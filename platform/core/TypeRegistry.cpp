/*
 * Answers lookups over type descriptions by walking from a type up its Base chain, and keeps one
 * process-wide map from type name to description. The nearest type wins when a name repeats, so a
 * subtype's field or method hides its base's. The field and method pointers handed out point into
 * the descriptions' own vectors, so they hold only until those vectors grow.
 */
#include "platform/core/TypeRegistry.h"

#include <algorithm>
#include <set>

namespace pw {

bool TypeInfo::IsA(const TypeInfo& other) const {
    // The walk starts at the type itself, so a type is also its own kind. Types are compared by
    // address, not by name.
    for (const TypeInfo* t = this; t != nullptr; t = t->Base) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->Base) {
        for (const FieldInfo& f : t->Fields) {
            if (f.Name == name ||
                std::find(f.OtherNames.begin(), f.OtherNames.end(), name) != f.OtherNames.end()) {
                return &f;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->Base) {
        for (const MethodInfo& m : t->Methods) {
            if (m.Name == name) {
                return &m;
            }
        }
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    std::set<std::string> seen;
    for (const TypeInfo* t = this; t != nullptr; t = t->Base) {
        for (const FieldInfo& f : t->Fields) {
            // insert reports false for a name a nearer type already gave, which leaves the hidden
            // base field out.
            if (seen.insert(f.Name).second) {
                out.push_back(&f);
            }
        }
    }
    return out;
}

std::vector<const MethodInfo*> TypeInfo::AllMethods() const {
    std::vector<const MethodInfo*> out;
    std::set<std::string> seen;
    for (const TypeInfo* t = this; t != nullptr; t = t->Base) {
        for (const MethodInfo& m : t->Methods) {
            if (seen.insert(m.Name).second) {
                out.push_back(&m);
            }
        }
    }
    return out;
}

namespace {
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    // Built on first use, so adding types from static initializers does not depend on their order.
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
} // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Types()) {
        out.push_back(info);
    }
    return out;
}

void TypeRegistry::Add(TypeInfo* info) {
    // A later type of the same name takes the earlier one's place in the map.
    Types()[info->Name] = info;
}

} // namespace pw
