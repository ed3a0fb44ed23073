#pragma once
/// `World`: owns every scene object, the clock, the seeded generator, the
/// routine scheduler, the scene manager and the subsystems. One world is
/// current at a time (`World::Current()`); the game's static facades
/// (`Time`, `Random`, `Physics`, `Input`, ...) read it.
///
/// The frame (`Frame(dt)`), phase by phase:
///  1. clock advances by dt (scaled by the time scale);
///  2. systems' BeginFrame (input samples);
///  3. starts: `Start` of components enabled since they last could start;
///  4. fixed steps: the accumulator gains the scaled dt; while it holds a
///     step (at most `maxFixedStepsPerFrame`, the rest is dropped):
///     components' FixedUpdate, systems' FixedStep (physics), systems'
///     AfterFixedStep (trigger and contact call-backs);
///  5. components' Update;
///  6. routines (NextFrame, timers, predicates);
///  7. components' LateUpdate;
///  8. systems' Render;
///  9. end-of-frame routines;
/// 10. systems' EndFrame;
/// 11. deferred destruction: objects and components destroyed this frame get
///     OnDisable, then OnDestroy, and are deleted; their handles read none;
/// 12. pending scene loads (the new scene wakes before the next frame).
/// Components joining a per-frame list during a walk are first called in the
/// next walk; components leaving it are skipped from then on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

class SceneDirector;
class AssetStore;
struct CopyContext;

struct WorldSettings {
  /// Seconds per physics step.
  float fixedDeltaTime = 0.02f;
  /// Fixed steps run in one frame at most; the rest of the accumulator is dropped.
  int maxFixedStepsPerFrame = 8;
  /// Seed of the game's generator.
  uint64_t seed = 12345;
  /// Folder with scenes/, templates/, data/; default: the source tree's content/.
  std::filesystem::path contentRoot;
};

class World;
namespace detail {
/// The world whose frame runs (see `World::Current`).
extern World* gCurrentWorld;
}  // namespace detail

class World {
 public:
  explicit World(WorldSettings settings = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The current world: the last one made and not yet destroyed.
  [[nodiscard]] static World* Current() { return detail::gCurrentWorld; }

  /// Runs one frame of `deltaTime` real seconds (see the phases above).
  void Frame(float deltaTime);
  /// Calls OnApplicationQuit on every component of every live object, then
  /// saves the preferences (`PlayerPrefs::Save`).
  void Quit();

  [[nodiscard]] Clock& clock() { return _clock; }
  [[nodiscard]] Rng& random() { return _random; }
  [[nodiscard]] RoutineScheduler& routines() { return _routines; }
  [[nodiscard]] SceneDirector& scenes() { return *_scenes; }
  [[nodiscard]] AssetStore& assets() { return *_assets; }
  [[nodiscard]] const WorldSettings& settings() const { return _settings; }
  [[nodiscard]] const std::filesystem::path& contentRoot() const { return _settings.contentRoot; }

  template <class T>
  [[nodiscard]] T* GetSystem() const;

  /// Per-world state of a module, made on first use (T is constructed from
  /// the world) and destroyed with the world, after its objects.
  template <class T>
  [[nodiscard]] T& Attachment();

  /// A new object at the root of the active scene (created and woken at once).
  GameObject* CreateGameObject(std::string name = "GameObject");
  /// Copies an object and its children, components and field values;
  /// references inside the copy point into the copy. The copy keeps the
  /// original's name and local pose, goes under `parent` (else the active
  /// scene's root) and wakes if active.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  /// The copy of `original`'s component in a copy of its object.
  template <class T>
  T* Instantiate(const T& original, Transform* parent = nullptr);

  /// Destroys an object (with its children) or a component at the end of
  /// this frame. Destroying twice, or a destroyed object, does nothing; the
  /// Transform cannot be destroyed alone.
  void Destroy(Object* object);
  /// Destroys after `seconds` of scaled time.
  void Destroy(Object* object, float seconds);
  /// Moves a root object (or the root of the given one) to the scene kept
  /// across loads.
  void DontDestroyOnLoad(GameObject& object);

  /// Components of type T on objects active in the hierarchy (all objects
  /// with `includeInactive`), in creation order; never templates.
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  /// Every live object of the loaded scenes in creation order (no templates).
  [[nodiscard]] std::vector<GameObject*> AllObjects(bool includeInactive = true) const;

  /// Called whenever a world is destroyed, after its objects and systems:
  /// per-type static state (singletons, caches) resets here.
  static void AddTeardownHook(std::function<void()> hook);
  /// True while the world is being destroyed: its objects are getting their
  /// OnDisable and OnDestroy. Services found or created on first use create
  /// nothing then.
  [[nodiscard]] bool tearingDown() const { return _tearingDown; }

  /// Calls one call-back of a component, isolating an error: it is logged
  /// with the call-back, the type and the object's name.
  template <class F>
  void Invoke(Component& component, const char* callback, F&& call);

  // Used by GameObject, Component and the scene loader.
  GameObject* NewObject(std::string name, int sceneHandle);
  void OnComponentAdded(Component& component);
  void OnEnabledChanged(Component& component);
  void OnActiveChanged(GameObject& object, bool wasActive);
  /// `object` became active (`now`) or inactive in the hierarchy.
  void ApplyActive(GameObject& object, bool now);
  /// While > 0, new objects and components do not wake (a scene or a copy
  /// is being built); `EndBuild` wakes what was built.
  void BeginBuild() { ++_buildDepth; }
  void EndBuild(const std::vector<GameObject*>& roots);
  [[nodiscard]] bool building() const { return _buildDepth > 0; }
  void RemoveSceneObjects(int sceneHandle);
  /// Deletes objects that were built but never woke (a failed load), without
  /// call-backs.
  void Discard(const std::vector<GameObject*>& roots);
  [[nodiscard]] int kDontDestroyOnLoadHandle() const { return _keepSceneHandle; }

 private:
  enum ListKind { kFixed = 0, kUpdate = 1, kLate = 2 };
  void Activate(GameObject& object);
  void Deactivate(GameObject& object);
  void Enable(Component& c);
  void Disable(Component& c);
  void Wake(Component& c);
  void JoinLists(Component& c);
  void LeaveLists(Component& c);
  void RunStarts();
  void RunList(ListKind kind, const char* name, void (Component::*call)());
  void CompactList(ListKind kind);
  void FlushDestroyed();
  void RunDelayedDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  GameObject* CloneTree(const GameObject& source, CopyContext& ctx,
                        std::vector<std::pair<const Component*, Component*>>& pairs);
  void LogError(Component& c, const char* callback, const char* what);

  WorldSettings _settings;
  Clock _clock;
  Rng _random;
  RoutineScheduler _routines;
  std::unique_ptr<SceneDirector> _scenes;
  std::unique_ptr<AssetStore> _assets;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> _systems;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _attachments;
  std::vector<Component*> _lists[3];
  bool _listDirty[3] = {false, false, false};
  std::vector<Handle<Component>> _pendingStart;
  std::vector<Handle<GameObject>> _destroyObjects;
  std::vector<Handle<Component>> _destroyComponents;
  std::vector<std::pair<float, Handle<Object>>> _delayedDestroys;
  double _accumulator = 0;
  int _buildDepth = 0;
  /// Counts changes of any object's active state in the hierarchy, so that
  /// activation re-checks its object only after one.
  uint64_t _activityChanges = 0;
  int _keepSceneHandle = 0;
  bool _tearingDown = false;
  World* _previous = nullptr;
};

template <class T>
T* World::GetSystem() const {
  for (const auto& [type, system] : _systems) {
    if (type == typeid(T)) return static_cast<T*>(system.get());
  }
  return nullptr;
}

template <class T>
T& World::Attachment() {
  for (const auto& [type, state] : _attachments) {
    if (type == typeid(T)) return *static_cast<T*>(state.get());
  }
  auto made = std::make_shared<T>(*this);
  T& ref = *made;
  _attachments.emplace_back(typeid(T), std::move(made));
  return ref;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : _objects) {
    if (o->isTemplate() || o->IsDestroying()) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& o : _objects) {
    if (o->isTemplate() || o->IsDestroying()) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class T>
T* World::Instantiate(const T& original, Transform* parent) {
  const GameObject& source = original.gameObject();
  GameObject* copy = Instantiate(source, parent);
  if (copy == nullptr) return nullptr;
  // Same position in the same object of the copied tree.
  const auto& sourceComponents = source.components();
  for (size_t i = 0; i < sourceComponents.size(); ++i) {
    if (sourceComponents[i].get() == &original && i < copy->components().size()) {
      return dynamic_cast<T*>(copy->components()[i].get());
    }
  }
  return copy->GetComponentInChildren<T>(true);
}

template <class F>
void World::Invoke(Component& component, const char* callback, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    LogError(component, callback, e.what());
  } catch (...) {
    LogError(component, callback, "unknown error");
  }
}

/// The game clock of the current world.
struct Time {
  [[nodiscard]] static float deltaTime() { return World::Current()->clock().deltaTime(); }
  [[nodiscard]] static float unscaledDeltaTime();
  [[nodiscard]] static float fixedDeltaTime();
  [[nodiscard]] static float time();
  [[nodiscard]] static float unscaledTime();
  [[nodiscard]] static float timeScale();
  static void SetTimeScale(float scale);
  [[nodiscard]] static int frameCount();
};

/// The seeded generator of the current world.
struct Random {
  /// Uniform in [min(a, b), max(a, b)], both included.
  [[nodiscard]] static float Range(float a, float b);
  /// Uniform in [low, high); `low` when high <= low.
  [[nodiscard]] static int Range(int low, int high);
  [[nodiscard]] static float value();
  static void InitState(uint64_t seed);
};

/// `Destroy` and friends on the current world, as game code spells them.
void Destroy(Object* object);
void Destroy(Object* object, float seconds);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
void DontDestroyOnLoad(GameObject& object);
template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
  World* w = World::Current();
  return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  World* w = World::Current();
  return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
