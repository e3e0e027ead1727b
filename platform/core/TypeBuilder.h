#pragma once

#include "platform/core/Serializer.h"
#include "platform/core/TypeRegistry.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace pw {

// The asset type behind an operation parameter, for checking the asset paths scene data passes.
template <class T> class AssetRef;
// Type stays null for a parameter that is not an AssetRef, so ParamAssets keeps one entry per
// parameter, in step with ParamTypes.
template <class T> struct AssetParam { static constexpr const TypeInfo& (*Type)() = nullptr; };
template <class T> struct AssetParam<AssetRef<T>> {
    static constexpr const TypeInfo& (*Type)() = &T::StaticType;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    // Components: the world keeps a list of the live components of this type, for the finds
    // the frame makes often (World::FindAll reads it instead of walking every object).
    TypeBuilder& KeepList() {
        _info.Listed = true;
        return *this;
    }

    template <class F, class C> TypeBuilder& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(Serializable<F>, "field type has no serializer");
        _info.Fields.push_back(FieldInfo{name,
                                         &Serializer<F>::TypeName,
                                         [member](Reflected& obj, const Value& v, ReadContext& rc) {
                                             return Serializer<F>::Read(v, static_cast<T&>(obj).*member, rc);
                                         },
                                         [member](const Reflected& obj, WriteContext& wc) {
                                             return Serializer<F>::Write(static_cast<const T&>(obj).*member,
                                                                         wc);
                                         },
                                         ImpliedRole<F>::Get(),
                                         {},
                                         &NestedRecord<F>::Get});
        return *this;
    }

    // Says what the last field added means to the content checks: an event it sends or handles, a
    // term, a scene, an asset.
    TypeBuilder& As(FieldRole role) {
        _info.Fields.back().Role = std::move(role);
        return *this;
    }
    // Another spelling of the last field's name, accepted when reading.
    TypeBuilder& AlsoReads(const char* name) {
        _info.Fields.back().OtherNames.emplace_back(name);
        return *this;
    }
    // Says what an argument (from 0) of the last operation added means to the content checks.
    TypeBuilder& ArgAs(std::size_t index, FieldRole role) {
        std::vector<FieldRole>& roles = _info.Methods.back().ParamRoles;
        if (index < roles.size()) {
            roles[index] = std::move(role);
        }
        return *this;
    }
    // The type is a call of an operation written as data (Target, Type, Method, Args).
    TypeBuilder& IsCall() {
        _info.IsCall = true;
        return *this;
    }
    // The type loads the scene after its own in the build list.
    TypeBuilder& LeadsToNextScene() {
        _info.LeadsToNextScene = true;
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
        info.ParamRoles.resize(sizeof...(A));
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
        // The fold reads from left to right and stops at the first argument that fails, so the
        // method is never called with half-read values. With no parameters it yields true.
        return (Serializer<std::tuple_element_t<I, Tuple>>::Read(args[I], std::get<I>(values), rc) && ...);
    }

    TypeInfo& _info;
};

class Component;

// Whether T takes a hook from Component as it is. A hook T cannot be asked about (declared
// private, or met twice through two bases) counts as T's own, so it is still called.
template <class T>
concept InheritsPhysicsStep = requires {
    requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>;
};
template <class T>
concept InheritsFrame = requires {
    requires std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
};
template <class T>
concept InheritsLateFrame = requires {
    requires std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>;
};

template <class T> constexpr std::uint8_t ComponentHooksOf() {
    return static_cast<std::uint8_t>((InheritsPhysicsStep<T> ? 0 : HookPhysicsStep) |
                                     (InheritsFrame<T> ? 0 : HookFrame) |
                                     (InheritsLateFrame<T> ? 0 : HookLateFrame));
}

template <class T> TypeInfo& DefineType(const char* name, TypeKind kind, const TypeInfo* base) {
    auto* info = new TypeInfo();
    info->Name = name;
    info->Kind = kind;
    info->Base = base;
    info->CppType = &typeid(T);
    if (kind == TypeKind::Component) {
        info->ComponentHooks = ComponentHooksOf<T>();
    }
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

} // namespace pw
