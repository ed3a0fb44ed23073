#pragma once
/// `ScriptableSingleton<T>`: base of a data asset `T` of which the game wants
/// one. `T::Instance()`, when no instance is registered (or it was deleted
/// with its world), looks for the resource named with T's short type name
/// (engine/content/resources.hpp): when there is one it registers it and calls `Load`,
/// otherwise it makes a fresh instance with the constructor's defaults,
/// registers it and calls `Create`; then `Init`. A resource file with an
/// error is logged and treated as missing. Without a world it returns none.
/// The registration resets when a world is torn down.

#include <memory>
#include <mutex>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/content/scriptable_object.hpp"
#include "engine/core/error.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/world.hpp"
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
  static std::string ShortName() {
    const std::string& name = engine::DataAssetType::Of<T>().name;
    return name.substr(name.rfind('.') + 1);
  }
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
    found = engine::Resources::Load<T>(ShortName());
  } catch (const engine::Error& e) {
    engine::Log::Error(e.what());
  }
  if (found != nullptr) {
    s._instance = found;
    static_cast<ScriptableSingleton*>(found)->Load();
  } else {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    std::unique_ptr<T> owned = engine::ScriptableObject::CreateInstance<T>();
    T* made = owned.get();
    // The world keeps it, so it ends with the world like a loaded asset.
    world->assets().Keep(std::move(owned));
    s._instance = made;
    static_cast<ScriptableSingleton*>(made)->Create();
  }
  static_cast<ScriptableSingleton*>(s._instance.Get())->Init();
  return s._instance.Get();
}

}  // namespace Oskavel::Tools
