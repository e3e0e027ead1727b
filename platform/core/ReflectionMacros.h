/*
 * Generates the code that ties enumerations and reflected classes to their names in content.
 * PW_TYPE declares StaticType and GetType in a class, and a registration macro in the source file
 * defines StaticType around a function-local static, so DefineType runs once per type. A static
 * bool beside it makes that call during static initialisation, without waiting for a first use.
 * The base's StaticType is evaluated as an argument, so a base is defined before its derived types
 * whatever the order of the source files.
 */
#pragma once

#include <span>

namespace pw {

// Enumerations declare their names once with PW_ENUM (namespace scope) or PW_NESTED_ENUM
// (inside the class that owns the enumeration).
struct EnumEntry {
    // Points at the literal given in the macro and is not owned.
    const char* Name;
    long long Number;
};

// The Type* parameter only selects the overload and its value is not used, so a null pointer of
// that type will do. The table is static, which keeps the returned span valid after the call.
#define PW_ENUM(Type, ...)                                                                                   \
    inline std::span<const ::pw::EnumEntry> PwEnumEntries(Type*) {                                           \
        static constexpr ::pw::EnumEntry entries[] = {__VA_ARGS__};                                          \
        return entries;                                                                                      \
    }                                                                                                        \
    inline const char* PwEnumName(Type*) {                                                                   \
        return #Type;                                                                                        \
    }

// As friends defined in the class, these are found by argument-dependent lookup through the nested
// enumeration's pointer type. The reported name is Type as written here, without the enclosing
// class.
#define PW_NESTED_ENUM(Type, ...)                                                                            \
    friend std::span<const ::pw::EnumEntry> PwEnumEntries(Type*) {                                           \
        static constexpr ::pw::EnumEntry entries[] = {__VA_ARGS__};                                          \
        return entries;                                                                                      \
    }                                                                                                        \
    friend const char* PwEnumName(Type*) {                                                                   \
        return #Type;                                                                                        \
    }

// Declares the reflection members of a type; put it first in the class body.
#define PW_TYPE(Type)                                                                                        \
public:                                                                                                      \
    static const ::pw::TypeInfo& StaticType();                                                               \
    const ::pw::TypeInfo& GetType() const override {                                                         \
        return StaticType();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:

// The ## operator does not expand its operands. The extra level lets __COUNTER__ become a number
// first, giving names such as pwRegistered7; without it, two registrations in one source file
// would define the same variable.
#define PW_CONCAT_INNER(a, b) a##b
#define PW_CONCAT(a, b) PW_CONCAT_INNER(a, b)

// Defines the reflection of a type in its source file. Name is the type's name in content.
#define PW_REGISTER_NAMED(Type, Name, Kind, BaseType)                                                        \
    const ::pw::TypeInfo& Type::StaticType() {                                                               \
        static const ::pw::TypeInfo& info = ::pw::DefineType<Type>(Name, Kind, &BaseType::StaticType());     \
        return info;                                                                                         \
    }                                                                                                        \
    [[maybe_unused]] static const bool PW_CONCAT(pwRegistered, __COUNTER__) = (Type::StaticType(), true);

// The content name is the spelling of Type, so renaming the class also changes the name that
// content must use. PW_REGISTER_NAMED keeps the two apart.
#define PW_COMPONENT(Type, BaseType) PW_REGISTER_NAMED(Type, #Type, ::pw::TypeKind::Component, BaseType)
#define PW_ASSET(Type, BaseType) PW_REGISTER_NAMED(Type, #Type, ::pw::TypeKind::Asset, BaseType)

} // namespace pw
