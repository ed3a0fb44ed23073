#pragma once
/// `Handle<T>`: a reference to an engine object that outlives a call. It is a
/// slot and a generation in the object table; once the target is deleted the
/// handle reads as none (`Get()` returns null, `operator bool` is false). This
/// is what "a destroyed object counts as none" means everywhere in the game.
/// A `T&` or `T*` lives only for one call.

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/object.hpp"

namespace engine {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT: reads as none, like a null pointer
  Handle(T* target) {        // NOLINT: a live object converts to its handle
    if (target != nullptr) {
      _slot = target->HandleSlot();
      _generation = target->HandleGeneration();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}  // NOLINT

  /// The target, or null when it was never set or has been deleted.
  [[nodiscard]] T* Get() const {
    if (_generation == 0) return nullptr;
    return static_cast<T*>(detail::LookupObject(_slot, _generation));
  }
  [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
  [[nodiscard]] T* operator->() const { return Get(); }
  /// True when it was set to an object, live or not.
  [[nodiscard]] bool WasSet() const { return _generation != 0; }
  void Reset() { _slot = 0, _generation = 0; }

  friend bool operator==(const Handle& a, const Handle& b) {
    return a._slot == b._slot && a._generation == b._generation;
  }
  [[nodiscard]] size_t Hash() const { return (static_cast<size_t>(_slot) << 32) ^ _generation; }

 private:
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

/// Handle to a derived type when the target is one, else none.
template <class To, class From>
[[nodiscard]] Handle<To> HandleCast(const Handle<From>& h) {
  return Handle<To>(dynamic_cast<To*>(h.Get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
  size_t operator()(const engine::Handle<T>& h) const noexcept { return h.Hash(); }
};
