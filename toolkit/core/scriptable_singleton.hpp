#pragma once
/// `ScriptableSingleton<T>`: base of a data asset `T` of which the game wants
/// one. `T::Instance()`, when no instance is registered (or it was deleted
/// with its world), looks for the resource named with T's short type name
/// (resources.hpp): when there is one it registers it and calls `Load`,
/// otherwise it makes a fresh instance with the constructor's defaults,
/// registers it and calls `Create`; then `Init`. A resource file with an
/// error is logged and treated as missing. Without a world it returns none.
/// The registration resets when a world is torn down.

#include <mutex>

#include "engine/core/error.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/scriptable_object.hpp"
#include "toolkit/core/type_state.hpp"

namespace Oskavel::Tools {

template <class T>
class ScriptableSingleton : public engine::ScriptableObject {
 public:
  [[nodiscard]] static T* Instance();

 protected:
  /// After `Load` or `Create`.
  virtual void Init() {}
  /// When no resource was found and a fresh instance was made.
  virtual void Create() {}
  /// When the instance was found among the resources.
  virtual void Load() {}

 private:
  struct State {
    engine::Handle<T> _instance;
  };
  static State& Shared() { return detail::TypeState<State>(); }
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
};

template <class T>
T* ScriptableSingleton<T>::Instance() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  State& s = Shared();
  if (s._instance.Get() != nullptr) return s._instance.Get();
  T* found = nullptr;
  try {
    found = engine::Resources::Load<T>(engine::DataAssetType::Of<T>().ShortName());
  } catch (const engine::Error& e) {
    engine::Log::Error(e.what());
  }
  if (found != nullptr) {
    s._instance = found;
    static_cast<ScriptableSingleton*>(found)->Load();
  } else {
    T* made = engine::ScriptableObject::CreateInstance<T>();
    if (made == nullptr) return nullptr;
    s._instance = made;
    static_cast<ScriptableSingleton*>(made)->Create();
  }
  static_cast<ScriptableSingleton*>(s._instance.Get())->Init();
  return s._instance.Get();
}

}  // namespace Oskavel::Tools
