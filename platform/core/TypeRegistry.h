#pragma once

#include "platform/core/FieldRole.h"
#include "platform/core/ReadContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace pw {

// ---- Type descriptions.

struct RecordField;

// Type names are asked for lazily: a type may refer to itself while it is being described.
struct FieldInfo {
    std::string Name;
    std::string (*TypeName)() = nullptr;
    std::function<bool(Reflected&, const Value&, ReadContext&)> Read;
    std::function<Value(const Reflected&, WriteContext&)> Write;
    // What the value means to the content checks (TypeBuilder::As).
    FieldRole Role;
    // Other spellings reading accepts for the field (TypeBuilder::AlsoReads).
    std::vector<std::string> OtherNames;
    // The fields of the record the value holds (or a list of), for walking data; else nullptr.
    const std::vector<RecordField>* (*Record)() = nullptr;
};

struct MethodInfo {
    std::string Name;
    std::vector<std::string (*)()> ParamTypes;
    // Per parameter: the asset type of an asset-reference parameter (passed as an asset path),
    // else nullptr.
    std::vector<const TypeInfo& (*)()> ParamAssets;
    // Per parameter: what the argument means to the content checks (TypeBuilder::ArgAs).
    std::vector<FieldRole> ParamRoles;
    // Converts the arguments through the serializers and calls the operation.
    std::function<bool(Reflected&, const std::vector<Value>&, ReadContext&)> Invoke;
};

// The per-frame hooks of a component (bits): the frame calls a component only in the passes
// its type has code of its own for.
enum ComponentHook : std::uint8_t {
    HookPhysicsStep = 1,
    HookFrame = 2,
    HookLateFrame = 4,
    AllComponentHooks = HookPhysicsStep | HookFrame | HookLateFrame,
};

struct TypeInfo {
    std::string Name;
    TypeKind Kind = TypeKind::Other;
    const TypeInfo* Base = nullptr;
    std::function<std::shared_ptr<Reflected>()> Create;
    std::vector<FieldInfo> Fields;
    std::vector<MethodInfo> Methods;
    // A call of an operation written as data (Target, Type, Method, Args), like a designer call.
    bool IsCall = false;
    // Loads the scene after its own in the build list (the content checks follow it).
    bool LeadsToNextScene = false;
    // The C++ type described, to tell a subclass that has no description of its own.
    const std::type_info* CppType = nullptr;
    // Components: which of the per-frame hooks the type overrides.
    std::uint8_t ComponentHooks = AllComponentHooks;
    // Components: the world keeps a list of the live components of this type (and its subtypes),
    // so World::FindAll reads the list instead of walking every object (see KeepList).
    bool Listed = false;

    bool IsA(const TypeInfo& other) const;
    // Own fields first, then inherited ones.
    // A field by its name or one of its other spellings.
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    std::vector<const FieldInfo*> AllFields() const;
    std::vector<const MethodInfo*> AllMethods() const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    static void Add(TypeInfo* info);
};

} // namespace pw
