#pragma once
/// `Singleton<T>`: base of a plain object `T` of which the game wants one.
/// `T::Instance()` creates it with its parameterless constructor on first
/// use, registers it and calls `Init` once; later reads return the same
/// object. While the type's quit flag is raised (nothing in the base raises
/// it) nothing is created. The instance is owned here and deleted when a
/// world is torn down; the next read makes a new one. `Instance` takes the
/// type's re-entrant lock, so `Init` may read any `Instance`, its own
/// included (it then reads the instance being initialised).

#include <memory>
#include <mutex>

#include "toolkit/core/type_state.hpp"

namespace Oskavel::Tools {

template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
  virtual ~Singleton() = default;

  [[nodiscard]] static T* Instance() {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    State& s = Shared();
    if (s._instance == nullptr && !s.quit) {
      s._instance.reset(new T());
      static_cast<Singleton*>(s._instance.get())->Init();
    }
    return s._instance.get();
  }

 protected:
  Singleton() = default;
  /// Called once, right after `Instance` created the object.
  virtual void Init() {}

 private:
  struct State {
    std::unique_ptr<T> _instance;
    bool quit = false;
  };
  static State& Shared() { return detail::TypeState<State>(); }
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
};

}  // namespace Oskavel::Tools
