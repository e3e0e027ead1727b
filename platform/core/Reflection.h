#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace pw {

// Data values as they stand in content files and designer bindings.
using Value = nlohmann::json;

class Object;
class Component;
class Asset;
class World;
class ObjectScope;
struct TypeInfo;

enum class TypeKind { Component, Asset, Action, Other };

// Base of every reflected type: components, data assets and state-machine actions.
class Reflected {
public:
    virtual ~Reflected() = default;
    virtual const TypeInfo& GetType() const = 0;
};

// What a field reader needs: where the data comes from (for messages), how to resolve
// references, and a list of work to run once every object of the file exists.
class ReadContext {
public:
    std::string File;
    std::string ObjectPath;
    std::string Field;
    World* TheWorld = nullptr;
    ObjectScope* Scope = nullptr;
    // Objects and components outside a cloned hierarchy, referred to by "$ext" indices.
    const std::vector<std::shared_ptr<void>>* Externals = nullptr;
    std::vector<std::function<void()>>* Deferred = nullptr;
    // When set, each error is collected here as "field: message" instead of being logged.
    std::vector<std::string>* Errors = nullptr;
    int ErrorCount = 0;

    // Logs "file: object path: field: message" as an error (or adds it to Errors).
    void Error(const std::string& message);
    // Runs fn after every object of the file is created (at once when no list is attached).
    void Defer(std::function<void()> fn);
};

// What a field writer needs: the ids of objects inside the hierarchy being written, and a table
// for references that point outside it (used when cloning live objects).
class WriteContext {
public:
    std::map<const Object*, std::string> Ids;
    std::vector<std::shared_ptr<void>>* Externals = nullptr;
};

// ---- Serializers: one per field type. Read returns false after reporting the problem.

template <class T> struct Serializer;

template <class T>
concept Serializable = requires(const Value& v, T& t, ReadContext& rc, WriteContext& wc) {
    { Serializer<T>::Read(v, t, rc) } -> std::same_as<bool>;
    { Serializer<T>::Write(t, wc) } -> std::same_as<Value>;
    { Serializer<T>::TypeName() } -> std::convertible_to<std::string>;
};

// Enumerations declare their names once with PW_ENUM (namespace scope) or PW_NESTED_ENUM
// (inside the class that owns the enumeration).
struct EnumEntry {
    const char* Name;
    long long Number;
};

#define PW_ENUM(Type, ...)                                                                                   \
    inline std::span<const ::pw::EnumEntry> PwEnumEntries(Type*) {                                           \
        static constexpr ::pw::EnumEntry entries[] = {__VA_ARGS__};                                          \
        return entries;                                                                                      \
    }                                                                                                        \
    inline const char* PwEnumName(Type*) {                                                                   \
        return #Type;                                                                                        \
    }

#define PW_NESTED_ENUM(Type, ...)                                                                            \
    friend std::span<const ::pw::EnumEntry> PwEnumEntries(Type*) {                                           \
        static constexpr ::pw::EnumEntry entries[] = {__VA_ARGS__};                                          \
        return entries;                                                                                      \
    }                                                                                                        \
    friend const char* PwEnumName(Type*) {                                                                   \
        return #Type;                                                                                        \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E* e) {
    PwEnumEntries(e);
    PwEnumName(e);
};

// Records: plain structs embedded in components, described by a static Describe function.
template <class T> class RecordBuilder;

template <class T>
concept Record = std::is_class_v<T> && requires(RecordBuilder<T>& b) {
    T::Describe(b);
};

struct RecordField {
    std::string Name;
    std::function<bool(void*, const Value&, ReadContext&)> Read;
    std::function<Value(const void*, WriteContext&)> Write;
    std::string (*TypeName)() = nullptr;
};

template <class T> class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<RecordField>& fields) : _fields(fields) {}
    template <class F> RecordBuilder& Field(const char* name, F T::*member) {
        static_assert(Serializable<F>, "field type has no serializer");
        _fields.push_back(RecordField{name,
                                      [member](void* obj, const Value& v, ReadContext& rc) {
                                          return Serializer<F>::Read(v, static_cast<T*>(obj)->*member, rc);
                                      },
                                      [member](const void* obj, WriteContext& wc) {
                                          return Serializer<F>::Write(static_cast<const T*>(obj)->*member,
                                                                      wc);
                                      },
                                      &Serializer<F>::TypeName});
        return *this;
    }

private:
    std::vector<RecordField>& _fields;
};

template <Record T> const std::vector<RecordField>& RecordFields() {
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> out;
        RecordBuilder<T> builder(out);
        T::Describe(builder);
        return out;
    }();
    return fields;
}

// ---- Type descriptions.

// Type names are asked for lazily: a type may refer to itself while it is being described.
struct FieldInfo {
    std::string Name;
    std::string (*TypeName)() = nullptr;
    std::function<bool(Reflected&, const Value&, ReadContext&)> Read;
    std::function<Value(const Reflected&, WriteContext&)> Write;
};

struct MethodInfo {
    std::string Name;
    std::vector<std::string (*)()> ParamTypes;
    // Per parameter: the asset type of an asset-reference parameter (passed as an asset path),
    // else nullptr.
    std::vector<const TypeInfo& (*)()> ParamAssets;
    // Converts the arguments through the serializers and calls the operation.
    std::function<bool(Reflected&, const std::vector<Value>&, ReadContext&)> Invoke;
};

struct TypeInfo {
    std::string Name;
    TypeKind Kind = TypeKind::Other;
    const TypeInfo* Base = nullptr;
    std::function<std::shared_ptr<Reflected>()> Create;
    std::vector<FieldInfo> Fields;
    std::vector<MethodInfo> Methods;

    bool IsA(const TypeInfo& other) const;
    // Own fields first, then inherited ones.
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

// The asset type behind an operation parameter, for checking the asset paths scene data passes.
template <class T> class AssetRef;
template <class T> struct AssetParam { static constexpr const TypeInfo& (*Type)() = nullptr; };
template <class T> struct AssetParam<AssetRef<T>> {
    static constexpr const TypeInfo& (*Type)() = &T::StaticType;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class F, class C> TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(Serializable<F>, "field type has no serializer");
        _info.Fields.push_back(FieldInfo{name, &Serializer<F>::TypeName,
                                         [member](Reflected& obj, const Value& v, ReadContext& rc) {
                                             return Serializer<F>::Read(v, static_cast<T&>(obj).*member, rc);
                                         },
                                         [member](const Reflected& obj, WriteContext& wc) {
                                             return Serializer<F>::Write(static_cast<const T&>(obj).*member,
                                                                         wc);
                                         }});
        return *this;
    }

    template <class R, class C, class... A> TypeBuilder& Method(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        AddMethod<R, A...>(name,
                           [fn](Reflected& obj, A... args) { return (static_cast<T&>(obj).*fn)(args...); });
        return *this;
    }
    template <class R, class C, class... A> TypeBuilder& Method(const char* name, R (C::*fn)(A...) const) {
        static_assert(std::is_base_of_v<C, T>);
        AddMethod<R, A...>(name,
                           [fn](Reflected& obj, A... args) { return (static_cast<T&>(obj).*fn)(args...); });
        return *this;
    }

private:
    template <class R, class... A, class Fn> void AddMethod(const char* name, Fn call) {
        static_assert((Serializable<std::decay_t<A>> && ...), "operation argument has no serializer");
        MethodInfo info;
        info.Name = name;
        (info.ParamTypes.push_back(&Serializer<std::decay_t<A>>::TypeName), ...);
        (info.ParamAssets.push_back(AssetParam<std::decay_t<A>>::Type), ...);
        info.Invoke = [call](Reflected& obj, const std::vector<Value>& args, ReadContext& rc) {
            constexpr std::size_t count = sizeof...(A);
            if (args.size() < count) {
                rc.Error("expects " + std::to_string(count) + " argument(s), got " +
                         std::to_string(args.size()));
                return false;
            }
            std::tuple<std::decay_t<A>...> values;
            bool ok = ReadArgs(args, values, rc, std::make_index_sequence<count>{});
            if (!ok) {
                return false;
            }
            std::apply([&](auto&... v) { call(obj, v...); }, values);
            return true;
        };
        _info.Methods.push_back(std::move(info));
    }

    template <class Tuple, std::size_t... I>
    static bool ReadArgs(const std::vector<Value>& args, Tuple& values, ReadContext& rc,
                         std::index_sequence<I...>) {
        return (Serializer<std::tuple_element_t<I, Tuple>>::Read(args[I], std::get<I>(values), rc) && ...);
    }

    TypeInfo& _info;
};

template <class T> TypeInfo& DefineType(const char* name, TypeKind kind, const TypeInfo* base) {
    auto* info = new TypeInfo();
    info->Name = name;
    info->Kind = kind;
    info->Base = base;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->Create = [] { return std::static_pointer_cast<Reflected>(std::make_shared<T>()); };
    }
    TypeBuilder<T> builder(*info);
    if constexpr (requires { T::Describe(builder); }) {
        T::Describe(builder);
    }
    TypeRegistry::Add(info);
    return *info;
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

#define PW_CONCAT_INNER(a, b) a##b
#define PW_CONCAT(a, b) PW_CONCAT_INNER(a, b)

// Defines the reflection of a type in its source file. Name is the type's name in content.
#define PW_REGISTER_NAMED(Type, Name, Kind, BaseType)                                                        \
    const ::pw::TypeInfo& Type::StaticType() {                                                               \
        static const ::pw::TypeInfo& info = ::pw::DefineType<Type>(Name, Kind, &BaseType::StaticType());     \
        return info;                                                                                         \
    }                                                                                                        \
    [[maybe_unused]] static const bool PW_CONCAT(pwRegistered, __COUNTER__) = (Type::StaticType(), true);

#define PW_COMPONENT(Type, BaseType) PW_REGISTER_NAMED(Type, #Type, ::pw::TypeKind::Component, BaseType)
#define PW_ASSET(Type, BaseType) PW_REGISTER_NAMED(Type, #Type, ::pw::TypeKind::Asset, BaseType)

// ---- Serializers of the basic kinds.

template <> struct Serializer<bool> {
    static bool Read(const Value& v, bool& out, ReadContext& rc);
    static Value Write(const bool& v, WriteContext&) { return v; }
    static std::string TypeName() { return "bool"; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Serializer<T> {
    static bool Read(const Value& v, T& out, ReadContext& rc) {
        if (v.is_number_integer() || v.is_number_unsigned()) {
            out = v.get<T>();
            return true;
        }
        if (v.is_number_float() &&
            v.get<double>() == static_cast<double>(static_cast<long long>(v.get<double>()))) {
            out = static_cast<T>(v.get<double>());
            return true;
        }
        rc.Error("expected an integer, got " + v.dump());
        return false;
    }
    static Value Write(const T& v, WriteContext&) { return v; }
    static std::string TypeName() { return "int"; }
};

template <class T>
requires std::is_floating_point_v<T>
struct Serializer<T> {
    static bool Read(const Value& v, T& out, ReadContext& rc) {
        if (v.is_number()) {
            out = v.get<T>();
            return true;
        }
        rc.Error("expected a number, got " + v.dump());
        return false;
    }
    static Value Write(const T& v, WriteContext&) { return v; }
    static std::string TypeName() { return "float"; }
};

template <> struct Serializer<std::string> {
    static bool Read(const Value& v, std::string& out, ReadContext& rc);
    static Value Write(const std::string& v, WriteContext&) { return v; }
    static std::string TypeName() { return "text"; }
};

template <NamedEnum E> struct Serializer<E> {
    static bool Read(const Value& v, E& out, ReadContext& rc) {
        auto entries = PwEnumEntries(static_cast<E*>(nullptr));
        if (v.is_string()) {
            for (const EnumEntry& e : entries) {
                if (v.get<std::string>() == e.Name) {
                    out = static_cast<E>(e.Number);
                    return true;
                }
            }
            rc.Error(std::string("unknown ") + PwEnumName(static_cast<E*>(nullptr)) + " value " + v.dump());
            return false;
        }
        if (v.is_number_integer()) {
            // Any number is kept, named or not: some owners define what unnamed values do.
            out = static_cast<E>(v.get<long long>());
            return true;
        }
        rc.Error(std::string("expected a ") + PwEnumName(static_cast<E*>(nullptr)) + " name or number");
        return false;
    }
    static Value Write(const E& v, WriteContext&) {
        for (const EnumEntry& e : PwEnumEntries(static_cast<E*>(nullptr))) {
            if (e.Number == static_cast<long long>(v)) {
                return e.Name;
            }
        }
        return static_cast<long long>(v);
    }
    static std::string TypeName() { return PwEnumName(static_cast<E*>(nullptr)); }
};

bool ReadFloats(const Value& v, float* out, int count, ReadContext& rc, const char* what);

template <> struct Serializer<Vec2> {
    static bool Read(const Value& v, Vec2& out, ReadContext& rc) {
        return ReadFloats(v, &out.x, 2, rc, "[x, y]");
    }
    static Value Write(const Vec2& v, WriteContext&) { return Value::array({v.x, v.y}); }
    static std::string TypeName() { return "vector2"; }
};
template <> struct Serializer<Vec3> {
    static bool Read(const Value& v, Vec3& out, ReadContext& rc);
    static Value Write(const Vec3& v, WriteContext&) { return Value::array({v.x, v.y, v.z}); }
    static std::string TypeName() { return "vector3"; }
};
template <> struct Serializer<Vec4> {
    static bool Read(const Value& v, Vec4& out, ReadContext& rc) {
        return ReadFloats(v, &out.x, 4, rc, "[x, y, z, w]");
    }
    static Value Write(const Vec4& v, WriteContext&) { return Value::array({v.x, v.y, v.z, v.w}); }
    static std::string TypeName() { return "vector4"; }
};
// Rotations are written as Euler angles in degrees, [x, y, z].
template <> struct Serializer<Quat> {
    static bool Read(const Value& v, Quat& out, ReadContext& rc);
    static Value Write(const Quat& v, WriteContext&);
    static std::string TypeName() { return "rotation"; }
};
template <> struct Serializer<Color> {
    static bool Read(const Value& v, Color& out, ReadContext& rc);
    static Value Write(const Color& v, WriteContext&) { return v.ToHex(); }
    static std::string TypeName() { return "colour"; }
};

template <class T> struct Serializer<std::vector<T>> {
    static bool Read(const Value& v, std::vector<T>& out, ReadContext& rc) {
        if (!v.is_array()) {
            rc.Error("expected a list");
            return false;
        }
        out.clear();
        out.resize(v.size());
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            ok = Serializer<T>::Read(v[i], out[i], rc) && ok;
        }
        return ok;
    }
    static Value Write(const std::vector<T>& v, WriteContext& wc) {
        Value out = Value::array();
        for (const T& item : v) {
            out.push_back(Serializer<T>::Write(item, wc));
        }
        return out;
    }
    static std::string TypeName() { return "list of " + Serializer<T>::TypeName(); }
};

bool ReadRecord(const Value& v, void* record, const std::vector<RecordField>& fields, ReadContext& rc);
Value WriteRecord(const void* record, const std::vector<RecordField>& fields, WriteContext& wc);

template <Record T> struct Serializer<T> {
    static bool Read(const Value& v, T& out, ReadContext& rc) {
        return ReadRecord(v, &out, RecordFields<T>(), rc);
    }
    static Value Write(const T& v, WriteContext& wc) { return WriteRecord(&v, RecordFields<T>(), wc); }
    static std::string TypeName() { return "record"; }
};

// ---- References.

// Resolves "#id" and "Root/Child" paths to objects of the file being read, and "$ext" indices
// to objects outside a cloned hierarchy. Defined with the scene loader.
std::shared_ptr<Object> ResolveObjectRef(const Value& v, ReadContext& rc);
std::shared_ptr<Component> ResolveComponentRef(const Value& v, const TypeInfo* type, ReadContext& rc);
Value WriteObjectRef(const Object* object, WriteContext& wc);
Value WriteComponentRef(const Component* component, WriteContext& wc);
const TypeInfo* ComponentTypeOf(const Component* component);

template <class T> struct IsComponentType : std::is_base_of<Component, T> {};

template <> struct Serializer<Ref<Object>> {
    static bool Read(const Value& v, Ref<Object>& out, ReadContext& rc);
    static Value Write(const Ref<Object>& v, WriteContext& wc) { return WriteObjectRef(v.Get(), wc); }
    static std::string TypeName() { return "object reference"; }
};

template <class T>
requires std::is_base_of_v<Component, T>
struct Serializer<Ref<T>> {
    static bool Read(const Value& v, Ref<T>& out, ReadContext& rc) {
        out = nullptr;
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            return true;
        }
        // References are resolved once every object of the file exists.
        ReadContext saved = rc;
        Ref<T>* target = &out;
        rc.Defer([saved, v, target]() mutable {
            std::shared_ptr<Component> c = ResolveComponentRef(v, &T::StaticType(), saved);
            *target = std::dynamic_pointer_cast<T>(c);
        });
        return true;
    }
    static Value Write(const Ref<T>& v, WriteContext& wc) { return WriteComponentRef(v.Get(), wc); }
    static std::string TypeName() { return T::StaticType().Name + " reference"; }
};

// Asset references: the content-relative path of the asset.
std::shared_ptr<Asset> LoadAssetRef(const std::string& path, const TypeInfo* type, ReadContext& rc);
std::string AssetPathOf(const Asset* asset);

template <class T> class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset) : _asset(std::move(asset)) {}
    T* Get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const std::shared_ptr<T>& Shared() const { return _asset; }
    bool operator==(const AssetRef&) const = default;

private:
    std::shared_ptr<T> _asset;
};

template <class T> struct Serializer<AssetRef<T>> {
    static bool Read(const Value& v, AssetRef<T>& out, ReadContext& rc) {
        out = AssetRef<T>();
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            return true;
        }
        if (!v.is_string()) {
            rc.Error("expected an asset path");
            return false;
        }
        std::shared_ptr<Asset> asset = LoadAssetRef(v.get<std::string>(), &T::StaticType(), rc);
        if (!asset) {
            return false;
        }
        out = AssetRef<T>(std::static_pointer_cast<T>(asset));
        return true;
    }
    static Value Write(const AssetRef<T>& v, WriteContext&) {
        if (!v) {
            return nullptr;
        }
        return AssetPathOf(v.Get());
    }
    static std::string TypeName() { return T::StaticType().Name + " asset"; }
};

// Values pass through untouched (designer-event arguments, free-form data).
template <> struct Serializer<Value> {
    static bool Read(const Value& v, Value& out, ReadContext&) {
        out = v;
        return true;
    }
    static Value Write(const Value& v, WriteContext&) { return v; }
    static std::string TypeName() { return "value"; }
};

// Reads every field of a reflected object from a JSON object; unknown keys are reported.
bool ReadFields(Reflected& target, const Value& data, ReadContext& rc,
                std::initializer_list<std::string_view> skip = {});
Value WriteFields(const Reflected& source, WriteContext& wc);

} // namespace pw
