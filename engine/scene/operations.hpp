#pragma once
/// Operations: the public calls that content may make on a component or an
/// object (event lists in scene files, animation-clip events). A component
/// type declares them in its `Describe`, beside its fields; `Inherit<Base>()`
/// brings the base's operations too:
///
///     static void Describe(engine::Fields<Door>& f) {
///       f.Inherit<engine::Component>();
///       f.Add("speed", &Door::speed);
///       f.Operation<&Door::Open>("Open");           // void Open()
///       f.Operation<&Door::SetSpeed>("SetSpeed");   // void SetSpeed(float)
///       f.Operation<&KnockLoudly>("Knock");        // void KnockLoudly(Door&, int)
///     }
///
/// `F` is a member function of T or of a base, or a function at namespace
/// scope taking T& first (a lambda's has no linkage and cannot be one).
///
/// An operation takes no argument or one of these kinds: bool, int (any
/// integer or enumeration parameter), float (float or double), string
/// (`std::string`, `std::string_view`), object (`T*` or `Handle<T>` of an
/// engine object type: a scene object, a component or an asset). A keyed
/// operation takes a constant name first (`Animator::SetBool(name, value)`):
/// its argument is the name and a value of the second parameter's kind.
///
/// Every component has "enabled" (bool, `SetEnabled`); every object has
/// "SetActive" (bool). The type's own come first, so a type may override one.
///
/// Calling from code, with a constant argument:
///
///     if (const engine::OperationInfo* op = engine::FindOperation(*door, "SetSpeed")) {
///       op->Invoke(*door, 2.5f);
///     }
///     engine::BoundOperation bound = engine::Bind(*door, *op, 2.5f);  // resolve once
///     bound.Invoke();  // skipped (false) once the door is destroyed
///
/// Reading an argument from a file, checked against the operation's parameter
/// (a ContentError names the file, the JSON pointer and the problem):
///
///     engine::OperationArgument arg = engine::LoadArgument(*op, json, ctx,
///     /*dynamic=*/engine::ArgumentKind::None);
///
/// JSON of an argument: `true`, `3`, `2.5`, `"text"`, a reference (`"objId"`,
/// `"objId#compId"`, `"asset:templates/Name"`, null for none); a keyed
/// operation's `["name", value]`, or just `"name"` when the caller supplies
/// the value (an event's dynamic argument). An integer is accepted for a
/// float parameter.

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class Component;
class GameObject;

/// The kinds of argument an operation takes; each is the index of its
/// alternative in `ArgumentValue`.
enum class ArgumentKind : uint8_t { None = 0, Bool = 1, Int = 2, Float = 3, String = 4, Object = 5 };

/// One argument value of any kind; `std::monostate` for none.
using ArgumentValue = std::variant<std::monostate, bool, int, float, std::string, Handle<Object>>;

[[nodiscard]] inline ArgumentKind KindOf(const ArgumentValue& v) {
  return static_cast<ArgumentKind>(v.index());
}
/// "bool", "int", "float", "string", "object", "no argument".
[[nodiscard]] const char* KindName(ArgumentKind kind);

/// A constant argument: the value, and the name a keyed operation takes first.
struct OperationArgument {
  ArgumentValue value;
  std::string key;
};

/// One declared operation.
struct OperationInfo {
  /// Calls the operation on `self` (the address `Self` gives). `value` holds
  /// the parameter's kind (checked before); `key` is a keyed operation's name.
  using Call = void (*)(void* self, const ArgumentValue& value, const std::string& key);

  std::string name;
  ArgumentKind parameter = ArgumentKind::None;
  /// The first parameter is a constant name.
  bool keyed = false;
  /// An object parameter: whether an object fits, and whether it is a
  /// component type (a reference to a scene object then takes its first
  /// component of that type).
  bool (*accepts)(const Object*) = nullptr;
  bool componentParameter = false;
  /// The parameter's type for messages ("bool", "AudioClip", ...).
  std::string parameterType;
  Call call = nullptr;
  /// From the component's field address (`ComponentType::self`) to the
  /// address `call` takes (a base declared it); none when the same.
  std::function<void*(void*)> adjust;

  /// The address `call` takes for `target` (a component of the declaring type
  /// or a scene object).
  [[nodiscard]] void* Self(Object& target) const;
  /// "" when `argument` fits the parameter, else the problem; an int for a
  /// float parameter is converted in place.
  [[nodiscard]] std::string Check(OperationArgument& argument) const;
  /// Calls on `target`. Misuse (an argument of the wrong kind) throws
  /// std::invalid_argument before calling.
  void Invoke(Object& target, ArgumentValue value = {}, std::string key = {}) const;
};

/// The operation `name` of a scene object or a component; null if none.
[[nodiscard]] const OperationInfo* FindOperation(const Object& target, std::string_view name);

/// An operation resolved once on one target with its constant argument. The
/// target is held by handle: once it is destroyed, `Invoke` does nothing.
struct BoundOperation {
  Handle<Object> target;
  void* self = nullptr;
  const OperationInfo* operation = nullptr;
  OperationArgument argument;

  /// Calls with the constant argument; false when the target is gone.
  bool Invoke() const {
    if (!target) return false;
    operation->call(self, argument.value, argument.key);
    return true;
  }
  /// Calls with `value` instead of the constant one (an event's argument).
  bool Invoke(const ArgumentValue& value) const {
    if (!target) return false;
    operation->call(self, value, argument.key);
    return true;
  }
};

/// Binds `operation` (found on `target`) with a checked argument; throws
/// std::invalid_argument when the argument does not fit.
[[nodiscard]] BoundOperation Bind(Object& target, const OperationInfo& operation, ArgumentValue value = {},
                                  std::string key = {});

/// Reads `operation`'s constant argument from `j` (null or a missing key:
/// pass a null json) and checks it. `dynamic` is the kind the caller can
/// supply at each call (an event's argument) or None: an operation whose
/// argument is left out then takes that value. Fails through `ctx`.
[[nodiscard]] OperationArgument LoadArgument(const OperationInfo& operation, const Json& j, LoadContext& ctx,
                                             ArgumentKind dynamic);
/// Whether a call of `operation` without a constant argument takes the
/// caller's value of kind `dynamic`.
[[nodiscard]] bool TakesDynamic(const OperationInfo& operation, ArgumentKind dynamic);

namespace detail {

template <class P>
struct ParameterOf {
  using D = std::remove_cvref_t<P>;
  static constexpr ArgumentKind kind = [] {
    if constexpr (std::is_same_v<D, bool>) {
      return ArgumentKind::Bool;
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
      return ArgumentKind::Int;
    } else if constexpr (std::is_floating_point_v<D>) {
      return ArgumentKind::Float;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
      return ArgumentKind::String;
    } else {
      return ArgumentKind::Object;
    }
  }();
};

template <class P>
struct ObjectParameter {
  static_assert(sizeof(P) == 0,
                "an operation parameter is bool, integer, enum, float, string, T* or Handle<T>");
};
template <class T>
struct ObjectParameter<T*> {
  using Type = std::remove_const_t<T>;
};
template <class T>
struct ObjectParameter<Handle<T>> {
  using Type = T;
};

template <class P>
decltype(auto) Convert(const ArgumentValue& v) {
  using D = std::remove_cvref_t<P>;
  constexpr ArgumentKind kind = ParameterOf<P>::kind;
  if constexpr (kind == ArgumentKind::Bool) {
    return std::get<bool>(v);
  } else if constexpr (kind == ArgumentKind::Int) {
    return static_cast<D>(std::get<int>(v));
  } else if constexpr (kind == ArgumentKind::Float) {
    return static_cast<D>(std::get<float>(v));
  } else if constexpr (kind == ArgumentKind::String) {
    return static_cast<const std::string&>(std::get<std::string>(v));
  } else {
    using T = typename ObjectParameter<D>::Type;
    return D(dynamic_cast<T*>(std::get<Handle<Object>>(v).Get()));
  }
}

template <class F>
struct Signature;
template <class R, class C, class... P>
struct Signature<R (C::*)(P...)> {
  using Self = C;
  using Params = std::tuple<P...>;
};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) noexcept> : Signature<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct Signature<R (C::*)(P...) const> : Signature<R (C::*)(P...)> {};
template <class R, class C, class... P>
struct Signature<R (*)(C&, P...)> {
  using Self = C;
  using Params = std::tuple<P...>;
};
template <class R, class C, class... P>
struct Signature<R (*)(C&, P...) noexcept> : Signature<R (*)(C&, P...)> {};

template <auto F>
void CallOperation(void* self, const ArgumentValue& value, const std::string& key) {
  using S = Signature<decltype(F)>;
  using C = typename S::Self;
  using Params = typename S::Params;
  C& c = *static_cast<C*>(self);
  constexpr size_t n = std::tuple_size_v<Params>;
  if constexpr (n == 0) {
    std::invoke(F, c);
  } else if constexpr (n == 1) {
    std::invoke(F, c, Convert<std::tuple_element_t<0, Params>>(value));
  } else {
    std::invoke(F, c, key, Convert<std::tuple_element_t<1, Params>>(value));
  }
  (void)value, (void)key;
}

std::string ObjectTypeName(const std::type_info& type);

/// The record of operation F, without its name and adjust.
template <auto F>
OperationInfo MakeOperation() {
  using S = Signature<decltype(F)>;
  using Params = typename S::Params;
  constexpr size_t n = std::tuple_size_v<Params>;
  static_assert(n <= 2, "an operation takes at most a name and one argument");
  OperationInfo op;
  op.call = &CallOperation<F>;
  if constexpr (n == 2) {
    static_assert(ParameterOf<std::tuple_element_t<0, Params>>::kind == ArgumentKind::String,
                  "a two-parameter operation takes a constant name first");
    op.keyed = true;
  }
  if constexpr (n >= 1) {
    using P = std::tuple_element_t<n - 1, Params>;
    using D = std::remove_cvref_t<P>;
    op.parameter = ParameterOf<P>::kind;
    if constexpr (ParameterOf<P>::kind == ArgumentKind::Object) {
      using T = typename ObjectParameter<D>::Type;
      static_assert(std::is_base_of_v<Object, T>, "an object parameter names an engine object type");
      op.accepts = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
      op.componentParameter = std::is_base_of_v<Component, T>;
      op.parameterType = ObjectTypeName(typeid(T));
    } else {
      op.parameterType = KindName(op.parameter);
    }
  }
  return op;
}

}  // namespace detail

template <class T>
template <auto F>
Fields<T>& Fields<T>::Operation(std::string name) {
  using C = typename detail::Signature<decltype(F)>::Self;
  static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "the operation belongs to T or a base of T");
  if (_operations == nullptr) return *this;  // a record's description: records have no operations
  OperationInfo op = detail::MakeOperation<F>();
  op.name = std::move(name);
  Adjust adjust = _adjust;
  if (adjust || !std::is_same_v<C, T>) {
    op.adjust = [adjust](void* p) -> void* {
      T* t = static_cast<T*>(adjust ? adjust(p) : p);
      return static_cast<C*>(t);
    };
  }
  _operations->push_back(std::move(op));
  return *this;
}

}  // namespace engine
