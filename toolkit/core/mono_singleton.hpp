#pragma once
/// `MonoSingleton<T>`: base of a scene component `T` of which the game wants
/// one, reached through `T::Instance()`.
///
/// - `Instance()` returns the registered instance. When there is none (never
///   registered, or its object was deleted) and the application is not
///   quitting, it registers the first component of type T on an active object
///   of the loaded scenes, or else creates an object named "[SINGLETON]"
///   followed by T's dotted name with a T on it, and calls `Init` on the one
///   it registered. It returns none when there is no world, while the world is
///   torn down, and after the quit notification when the instance is gone.
/// - A created T is registered before it wakes, so its `Awake` and `OnEnable`
///   already read it as the instance; `Init` follows them.
/// - `Start`: a component that finds no instance registers itself and calls
///   its own `Init`; a component that is not the instance then gets `Deinit`
///   (a duplicate). The base destroys no duplicate.
/// - Destruction calls `Deinit` and then, for the registered instance, clears
///   it; until its `OnDestroy` the instance stays readable.
/// - `OnApplicationQuit` raises the type's quit flag.
/// - The instance and the quit flag are per type; they reset when a world is
///   torn down. `Instance` takes the type's re-entrant lock unless an
///   instance is registered and live; `Init` runs while it is held and may
///   read any `Instance`, its own included.

#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/handle.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/core/type_state.hpp"

namespace Oskavel::Tools {

template <class T>
class MonoSingleton : public engine::MonoBehaviour {
 public:
  [[nodiscard]] static T* Instance();

  void Start() override;
  void OnDestroy() final;
  void OnApplicationQuit() final;

 protected:
  /// Called once for the instance that `Instance` found or created, or that
  /// registered itself in `Start`.
  virtual void Init() {}
  /// Called for a duplicate in its `Start`, and for every component of the
  /// type when it is destroyed (before the instance is cleared).
  virtual void Deinit() {}

  /// True when this component is the registered instance.
  [[nodiscard]] bool IsInstance() const { return Shared()._instance.Get() == static_cast<const T*>(this); }

 private:
  struct State {
    engine::Handle<T> _instance;
    bool quit = false;
  };
  static State& Shared() { return detail::TypeState<State>(); }
  /// `Instance` when none is registered: under the lock.
  static T* FindOrCreate();
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static std::string FullName() {
    const std::string& name = engine::ComponentType::Of<T>().name;
    return name.empty() ? std::string(typeid(T).name()) : name;
  }
};

template <class T>
T* MonoSingleton<T>::Instance() {
  if (T* registered = Shared()._instance.Get()) return registered;
  return FindOrCreate();
}

template <class T>
T* MonoSingleton<T>::FindOrCreate() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  State& s = Shared();
  if (s._instance.Get() != nullptr || s.quit) return s._instance.Get();
  engine::World* world = engine::World::Current();
  if (world == nullptr || world->tearingDown()) return nullptr;
  T* instance = world->FindObjectOfType<T>();
  if (instance == nullptr) {
    engine::GameObject* object = world->CreateGameObject("[SINGLETON]" + FullName());
    // Built inactive so that the component is registered before it wakes.
    object->SetActive(false);
    instance = object->AddComponent<T>();
    s._instance = instance;
    object->SetActive(true);
  }
  s._instance = instance;
  static_cast<MonoSingleton*>(instance)->Init();
  return s._instance.Get();
}

template <class T>
void MonoSingleton<T>::Start() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  State& s = Shared();
  T* self = static_cast<T*>(this);
  if (s._instance.Get() == nullptr) {
    s._instance = self;
    Init();
  }
  if (s._instance.Get() != self) Deinit();
}

template <class T>
void MonoSingleton<T>::OnDestroy() {
  Deinit();
  State& s = Shared();
  if (s._instance.Get() == static_cast<T*>(this)) s._instance.Reset();
}

template <class T>
void MonoSingleton<T>::OnApplicationQuit() {
  Shared().quit = true;
}

}  // namespace Oskavel::Tools
