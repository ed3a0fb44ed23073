#pragma once
/// `BoundOperation<R(Args...)>`: an owner object and one of its operations,
/// called as one value. Two are equal when they have the same owner and the
/// same operation, so one made afresh from them equals one stored earlier
/// (lists of call-backs remove entries that way); equality compares the
/// owner's address and the operation pointer, never how the call is made.
/// It keeps a plain pointer to its owner and does not extend the owner's life.

#include <cstring>
#include <utility>

namespace Oskavel::Tools {

template <class Signature>
class BoundOperation;

template <class R, class... Args>
class BoundOperation<R(Args...)> {
 public:
  /// The missing operation: it reads false and must not be called.
  BoundOperation() = default;

  template <class Owner>
  BoundOperation(Owner* owner, R (Owner::*operation)(Args...)) {
    using Operation = R (Owner::*)(Args...);
    static_assert(sizeof(Operation) <= sizeof(_operation), "operation pointer does not fit");
    if (owner == nullptr || operation == nullptr) return;
    _owner = owner;
    std::memcpy(_operation, &operation, sizeof(Operation));
    _call = [](void* self, const unsigned char* bytes, Args... args) -> R {
      // Read before the call, which may move the storage these bytes live in.
      Operation op = nullptr;
      std::memcpy(&op, bytes, sizeof(Operation));
      return (static_cast<Owner*>(self)->*op)(std::forward<Args>(args)...);
    };
  }

  /// The same value as `BoundOperation(owner, Operation)`, with the call
  /// made directly rather than through the stored operation pointer.
  template <auto Operation, class Owner>
  [[nodiscard]] static BoundOperation Of(Owner* owner) {
    BoundOperation bound(owner, Operation);
    if (bound._call != nullptr) {
      bound._call = [](void* self, const unsigned char*, Args... args) -> R {
        return (static_cast<Owner*>(self)->*Operation)(std::forward<Args>(args)...);
      };
    }
    return bound;
  }

  R operator()(Args... args) const { return _call(_owner, _operation, std::forward<Args>(args)...); }

  /// The stored operation pointer's bytes, for callers that know the
  /// owner's type (copy them out before calling: the storage may move).
  [[nodiscard]] const unsigned char* operation() const { return _operation; }

  [[nodiscard]] explicit operator bool() const { return _call != nullptr; }
  [[nodiscard]] void* owner() const { return _owner; }

  /// Agrees with equality.
  [[nodiscard]] size_t Hash() const {
    size_t h = reinterpret_cast<size_t>(_owner);
    for (unsigned char b : _operation) h = h * 131 + b;
    return h;
  }

  friend bool operator==(const BoundOperation& a, const BoundOperation& b) {
    return a._owner == b._owner && (a._call == nullptr) == (b._call == nullptr) &&
           std::memcmp(a._operation, b._operation, sizeof(_operation)) == 0;
  }

 private:
  struct Probe {
    void Run();
  };
  void* _owner = nullptr;
  R (*_call)(void*, const unsigned char*, Args...) = nullptr;
  alignas(void*) unsigned char _operation[sizeof(void(Probe::*)())] = {};
};

}  // namespace Oskavel::Tools
