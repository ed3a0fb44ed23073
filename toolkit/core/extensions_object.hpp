#pragma once
/// `Extensions_object` and `Extensions_IEnumerable`: tests on generic values.

#include <functional>
#include <ranges>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "toolkit/core/game_actions.hpp"

namespace Oskavel::Tools::Extensions {

class Extensions_object {
 public:
  /// True when `obj` equals its type's default value (null, zero, empty),
  /// when its `std::hash` is 0, or when it reads as none (a handle whose
  /// target was destroyed, an empty function).
  template <class T>
  [[nodiscard]] static bool IsNull(const T& obj) {
    if constexpr (detail::IsHandle<T>::value) {
      return obj.Get() == nullptr;
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
      return obj == nullptr;
    } else if constexpr (std::is_class_v<T> && std::is_constructible_v<bool, const T&>) {
      // Functions, smart pointers, optionals: empty reads as none.
      return !static_cast<bool>(obj);
    } else {
      if constexpr (requires { static_cast<bool>(obj == T{}); }) {
        if (obj == T{}) return true;
      }
      if constexpr (requires { std::hash<T>{}(obj); }) {
        if (std::hash<T>{}(obj) == 0) return true;
      }
      return false;
    }
  }
};

class Extensions_IEnumerable {
 public:
  /// True when some element of `types` is exactly T: an element that names a
  /// type (`std::type_index`) names T, or an element that points at an object
  /// points at one whose dynamic type is T (not a subclass).
  template <class T, std::ranges::input_range L>
  [[nodiscard]] static bool IsOf(const L& types) {
    for (const auto& e : types) {
      if constexpr (std::is_convertible_v<decltype(e), std::type_index>) {
        if (std::type_index(e) == std::type_index(typeid(T))) return true;
      } else {
        if (e != nullptr && typeid(*e) == typeid(T)) return true;
      }
    }
    return false;
  }
};

}  // namespace Oskavel::Tools::Extensions
