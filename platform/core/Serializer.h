/*
 * Converts field values to and from JSON-style Values, with the conversion picked at compile time
 * by the field's type. Lists and records recurse: a list passes its items to the item type's
 * Serializer, and a record goes through a table of type-erased RecordFields that its Describe
 * function fills through RecordBuilder. A Read that finds a problem reports it to the ReadContext
 * and returns false. Component references are not resolved in place: their Read only queues the
 * lookup with Defer, so the field must keep its address until the queued steps have run.
 */
#pragma once

#include "platform/core/FieldRole.h"
#include "platform/core/Math.h"
#include "platform/core/ReadContext.h"
#include "platform/core/Ref.h"
#include "platform/core/ReflectionMacros.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pw {

// ---- Serializers: one per field type. Read returns false after reporting the problem.

template <class T> struct Serializer;

// The primary Serializer is declared but not defined, so a type without a specialization makes
// this concept false instead of breaking the build inside it; RecordBuilder::Field turns that into
// a readable message.
template <class T>
concept Serializable = requires(const Value& v, T& t, ReadContext& rc, WriteContext& wc) {
    { Serializer<T>::Read(v, t, rc) } -> std::same_as<bool>;
    { Serializer<T>::Write(t, wc) } -> std::same_as<Value>;
    { Serializer<T>::TypeName() } -> std::convertible_to<std::string>;
};

// The two functions take an E* only to carry the type: callers here pass nullptr, so an overload
// must not dereference it. An enum without both matches no Serializer here, as std::is_integral is
// false for enums.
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

// One field with its type erased, so ReadRecord and WriteRecord need not be templates. Read and
// Write take the address of the whole record, not of the field, and cast it back to the type whose
// Describe built the table.
struct RecordField {
    std::string Name;
    std::function<bool(void*, const Value&, ReadContext&)> Read;
    std::function<Value(const void*, WriteContext&)> Write;
    std::string (*TypeName)() = nullptr;
    FieldRole Role;
    // The fields of the record the value holds (or a list of), for walking data; else nullptr.
    const std::vector<RecordField>* (*Record)() = nullptr;
};

// The fields of a record field type F (or of the records of a list), asked for lazily.
template <class F> struct NestedRecord {
    static const std::vector<RecordField>* Get() { return nullptr; }
};

template <class T> class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<RecordField>& fields) : _fields(fields) {}
    template <class F> RecordBuilder& Field(const char* name, F T::*member) {
        static_assert(Serializable<F>, "field type has no serializer");
        // The lambdas capture only the member pointer and apply it to the object passed in later,
        // so one table serves all instances of T. NestedRecord's Get is stored, not called: for a
        // record that holds a list of its own kind, calling it here would re-enter RecordFields
        // while its static is still being built.
        _fields.push_back(
            RecordField{name,
                        [member](void* obj, const Value& v, ReadContext& rc) {
                            return Serializer<F>::Read(v, static_cast<T*>(obj)->*member, rc);
                        },
                        [member](const void* obj, WriteContext& wc) {
                            return Serializer<F>::Write(static_cast<const T*>(obj)->*member, wc);
                        },
                        &Serializer<F>::TypeName, ImpliedRole<F>::Get(), &NestedRecord<F>::Get});
        return *this;
    }
    // Says what the last field added means to the content checks.
    RecordBuilder& As(FieldRole role) {
        // Changes the last entry, so As must come straight after the Field it describes; before
        // the first Field, back() on the empty vector is undefined behaviour.
        _fields.back().Role = std::move(role);
        return *this;
    }

private:
    std::vector<RecordField>& _fields;
};

// Describe runs once per record type, on the first call, and the language makes that
// initialization thread-safe. The table then keeps its address, so NestedRecord can hand out plain
// pointers to it.
template <Record T> const std::vector<RecordField>& RecordFields() {
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> out;
        RecordBuilder<T> builder(out);
        T::Describe(builder);
        return out;
    }();
    return fields;
}

template <Record T> struct NestedRecord<T> {
    static const std::vector<RecordField>* Get() { return &RecordFields<T>(); }
};
// Peels off one list level per step: a list of lists of a record ends at that record's fields, a
// list of int at nullptr.
template <class T> struct NestedRecord<std::vector<T>> {
    static const std::vector<RecordField>* Get() { return NestedRecord<T>::Get(); }
};

// ---- Serializers of the basic kinds.

template <> struct Serializer<bool> {
    static bool Read(const Value& v, bool& out, ReadContext& rc);
    static Value Write(const bool& v, WriteContext&) { return v; }
    static std::string TypeName() { return "bool"; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Serializer<T> {
    static bool Read(const Value& v, T& out, ReadContext& rc) {
        // Whole numbers only, within the type: nothing is cut to fit. A float that is a whole
        // number (2.0, 1e3) counts; its range is checked before it is converted.
        bool whole = v.is_number_integer();
        bool fits = false;
        // Tested first because is_number_integer is true for unsigned values too, and reading one
        // above 2^63 - 1 as int64 would turn it negative. In the next branch std::in_range refuses
        // -1 for an unsigned T.
        if (v.is_number_unsigned()) {
            fits = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else if (v.is_number_integer()) {
            fits = std::in_range<T>(v.get<std::int64_t>());
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            whole = d == std::trunc(d);
            // The bound is a power of two with a strict less-than because the largest 64-bit
            // integer has no exact double and would round up to a value that does not fit. For a
            // 32-bit int, digits is 31: 2147483647.0 passes and 2147483648.0 is refused.
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits); // 2^bits
            fits = whole && d >= (std::is_signed_v<T> ? -limit : 0.0) && d < limit;
        }
        // out is assigned only when the number fits, so a refused value leaves what the field held
        // before.
        if (fits) {
            out = v.is_number_float() ? static_cast<T>(v.get<double>()) : v.get<T>();
            return true;
        }
        rc.Error((whole ? "an integer beyond the " + TypeName() + " range, got "
                        : std::string("expected an integer, got ")) +
                 v.dump());
        return false;
    }
    static Value Write(const T& v, WriteContext&) { return v; }
    static std::string TypeName() { return "int"; }
};

template <class T>
requires std::is_floating_point_v<T>
struct Serializer<T> {
    static bool Read(const Value& v, T& out, ReadContext& rc) {
        if (!v.is_number()) {
            rc.Error("expected a number, got " + v.dump());
            return false;
        }
        // A number past the type's range would become infinity, which nothing downstream expects.
        double d = v.get<double>();
        // Negating <= refuses NaN as well as infinity, since a comparison with NaN is false. With
        // T as float, 3e38 passes and 1e39 is refused.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))) {
            rc.Error("a number beyond the " + TypeName() + " range, got " + v.dump());
            return false;
        }
        out = static_cast<T>(d);
        return true;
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
        // The first entry with the number wins, so two names for one number both come back as the
        // first. A value without a name is written as a number, which Read accepts.
        for (const EnumEntry& e : PwEnumEntries(static_cast<E*>(nullptr))) {
            if (e.Number == static_cast<long long>(v)) {
                return e.Name;
            }
        }
        return static_cast<long long>(v);
    }
    static std::string TypeName() { return PwEnumName(static_cast<E*>(nullptr)); }
};

// Callers here pass the address of x and a count of 2 or 4, which relies on the vector's
// components lying next to each other as floats in the order they are written.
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
        // The list gets its full size before an item is read, so items do not move afterwards.
        // Component references need this, as their queued step keeps the address of the item it
        // will fill.
        out.resize(v.size());
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Read stands left of && so that later items are still read, and their problems
            // reported, after one fails. For a list of int, ["a", 2, "b"] gives two errors, the
            // items 0, 2, 0 and the result false.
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

// record must be of the type that fields was built for, since the field functions cast it
// unchecked; the Serializer below pairs the two through RecordFields<T>.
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
        // Cleared first, so the reference is empty, not pointing at an old target, until the
        // deferred step runs. Null and empty text both mean no reference.
        out = nullptr;
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            return true;
        }
        // References are resolved once every object of the file exists.
        ReadContext saved = rc;
        Ref<T>* target = &out;
        // The step owns copies of the value and the context, which may have changed or gone when
        // it runs, but only a bare pointer to the Ref, whose owner must stay in place. A component
        // that is not a T ends up as an empty reference through the dynamic cast.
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

// Shares ownership, so the asset lives at least as long as a reference to it. Equality compares
// pointers, not paths or contents.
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
        // The wanted type goes along because the cast below is static and relies on getting an
        // asset of that type or null. On null no error is added here, and out stays empty.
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
