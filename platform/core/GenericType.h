#pragma once

#include "platform/core/Reflection.h"

#include <string>
#include <string_view>

namespace pw {

// Reflection of class templates. A class template that is a component (or an asset) is
// described once, like any other type, and registered once per instantiation that content may
// place or refer to. Its content name is the template's name followed by the content names of
// its type arguments, "UISwipeableView<BasicCardData, SwipeableViewNullContext>".
//
// In the template's header:
//
//   template <class TData> class Stack : public Component {
//       PW_TYPE(Stack)
//   public:
//       static void Describe(TypeBuilder<Stack>& t); // fields and operations, as usual
//   };
//   template <class TData> const TypeInfo& Stack<TData>::StaticType() {
//       return GenericType<Stack, TData>("Stack", TypeKind::Component, Component::StaticType());
//   }
//
// Each type argument needs a content name: a reflected type gives its own, a basic field type
// the name of its serializer ("int", "text"); any other type declares one with PW_TYPE_ARG next
// to its definition (in the same namespace).
//
// In one source file, for each instantiation:
//
//   PW_GENERIC_REGISTER(Stack<CardData>)
//
// which compiles the instantiation there and adds it to the type registry at start-up, so
// content, `validate` and `types` know it by name. A concrete class deriving from an
// instantiation registers as usual, with the instantiation as its base:
// PW_COMPONENT(BasicStack, Stack<CardData>).

// Declares the content name of a type used as a type argument.
#define PW_TYPE_ARG(Type)                                                                                    \
    inline std::string PwTypeArgName(Type*) {                                                                \
        return #Type;                                                                                        \
    }

template <class T> std::string TypeArgName() {
    if constexpr (requires { T::StaticType(); }) {
        return T::StaticType().Name;
    } else if constexpr (requires { PwTypeArgName(static_cast<T*>(nullptr)); }) {
        return PwTypeArgName(static_cast<T*>(nullptr));
    } else {
        static_assert(Serializable<T>, "a type argument needs a content name: declare it with PW_TYPE_ARG");
        return Serializer<T>::TypeName();
    }
}

// "Base<Arg1, Arg2>".
template <class... Args> std::string GenericTypeName(std::string_view base) {
    std::string name(base);
    name += '<';
    bool first = true;
    ((name += (first ? "" : ", "), name += TypeArgName<Args>(), first = false), ...);
    name += '>';
    return name;
}

// The description of one instantiation T of a class template named base with arguments Args;
// made and registered on first use.
template <class T, class... Args>
const TypeInfo& GenericType(std::string_view base, TypeKind kind, const TypeInfo& baseType) {
    static const TypeInfo& info = DefineType<T>(GenericTypeName<Args...>(base).c_str(), kind, &baseType);
    return info;
}

// Compiles one instantiation in this source file and registers it at start-up. Use it at the
// namespace scope of the template.
#define PW_GENERIC_REGISTER(...)                                                                             \
    template class __VA_ARGS__;                                                                              \
    [[maybe_unused]] static const bool PW_CONCAT(pwRegistered, __COUNTER__) =                                \
        (__VA_ARGS__::StaticType(), true);

} // namespace pw
