#pragma once
/// `Poolable`: a per-frame task of the routine runner, an owner object and
/// one of its operations `bool Operation()`. Calling the task calls the
/// operation on the owner; true asks to be called again next frame, false to
/// be removed. Two tasks are equal when they have the same owner and the same
/// operation, so a task made afresh from them equals one registered earlier.
/// A task keeps a plain pointer to its owner: owners release their tasks
/// before they are deleted.

#include <cstring>
#include <type_traits>

namespace Oskavel::Tools {

class Poolable {
 public:
  /// The missing task: it compares false and must not be called.
  Poolable() = default;

  template <class Owner>
  Poolable(Owner* owner, bool (Owner::*operation)()) : _owner(owner) {
    using Operation = bool (Owner::*)();
    static_assert(sizeof(Operation) <= sizeof(_operation), "operation pointer does not fit");
    if (owner == nullptr || operation == nullptr) {
      _owner = nullptr;
      return;
    }
    std::memcpy(_operation, &operation, sizeof(Operation));
    _call = [](void* self, const unsigned char* bytes) {
      Operation op = nullptr;
      std::memcpy(&op, bytes, sizeof(Operation));
      return (static_cast<Owner*>(self)->*op)();
    };
  }

  /// Calls the operation on the owner.
  bool operator()() const { return _call(_owner, _operation); }
  /// False for the missing task.
  [[nodiscard]] explicit operator bool() const { return _call != nullptr; }
  [[nodiscard]] const void* owner() const { return _owner; }

  friend bool operator==(const Poolable& a, const Poolable& b) {
    return a._owner == b._owner && a._call == b._call &&
           std::memcmp(a._operation, b._operation, sizeof(_operation)) == 0;
  }

 private:
  struct Probe {
    bool Run();
  };
  void* _owner = nullptr;
  bool (*_call)(void*, const unsigned char*) = nullptr;
  alignas(void*) unsigned char _operation[sizeof(bool(Probe::*)())] = {};
};

}  // namespace Oskavel::Tools
