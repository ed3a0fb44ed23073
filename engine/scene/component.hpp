#pragma once
/// `Component`: behaviour attached to a `GameObject`.
///
/// Call-backs, in the order the world calls them (see world.hpp for the frame):
/// - `Awake` once, when the component is created on an active object, or when
///   its object first becomes active in the hierarchy (a scene's objects are all
///   created and their fields set before any of them wakes).
/// - `OnEnable` after `Awake`, and whenever the component becomes active and
///   enabled again; `OnDisable` when it stops being active and enabled,
///   including just before its destruction.
/// - `Start` once, before its first `FixedUpdate`/`Update`, at the start of the
///   first frame in which it is active and enabled.
/// - `FixedUpdate` in every fixed step, `Update` every frame, `LateUpdate`
///   after all updates and routines; only while active and enabled, and only
///   when the type overrides them (the world keeps one list per call-back).
/// - Physics call-backs after each physics step (`OnTriggerEnter/Stay/Exit`,
///   `OnCollisionEnter/Stay/Exit`), on every component of the objects involved,
///   enabled or not, as long as the object is active.
/// - `OnDestroy` once, at the end of the frame of `Destroy`, for components
///   that woke; afterwards every handle to the component reads as none.
/// - `OnApplicationQuit` on every component when the world is told to quit.
/// A call-back that throws is an isolation point: the error is logged with
/// the type and object name and the frame goes on.

#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/routines/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
class StateHasher;
struct ComponentType;

class Component : public Object {
 public:
  ~Component() override;

  [[nodiscard]] GameObject& gameObject() const { return *_gameObject; }
  [[nodiscard]] Transform& transform() const;
  /// The object's name.
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

  [[nodiscard]] bool enabled() const { return _enabled; }
  /// Enabling or disabling calls OnEnable or OnDisable when that changes
  /// whether the component is active and enabled.
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] const ComponentType& type() const { return *_type; }
  /// The registered dotted name of the type ("Oskavel.Tools.TouchManager").
  [[nodiscard]] const std::string& TypeName() const;

  template <class T>
  [[nodiscard]] T* GetComponent() const;

  /// Starts a routine owned by this component: it runs at once up to its first
  /// wait, and ends when this component's object is deactivated or destroyed,
  /// or when `requester` (if given) is destroyed. Started on a component that
  /// is not active, it does not start and the handle reads as ended.
  RoutineHandle StartCoroutine(Routine routine, Handle<Component> requester = {});
  void StopCoroutine(RoutineHandle& handle);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  /// After a scene file or a template copy set the fields, before Awake. A
  /// ContentError it throws while a scene or template file loads fails that
  /// load; an `InvalidField` (error.hpp) is reported at that field's place
  /// in the file.
  virtual void OnValidate() {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  /// Adds the component's run-time game state (counters, the current step of
  /// a sequence, names of what it points at) to the world hash
  /// (`WorldHash`, world_hash.hpp); the object's name, active flag and pose
  /// and its rigid body's motion are hashed already. Default: nothing. Add
  /// only state that follows from the run (not pointers or instance ids), in
  /// a fixed order, for example
  /// `hash.Add(_deaths).Add(_checkpoint ? _checkpoint->name() : "").Add(_state);`
  virtual void HashState(StateHasher& hash) const {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  friend class SceneBuilder;
  GameObject* _gameObject = nullptr;
  const ComponentType* _type = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable called and OnDisable not yet
  bool _destroyQueued = false;
  /// Has started or asked for a routine, so deactivating or destroying it
  /// looks for routines to stop.
  bool _hasRoutines = false;
  int _listIndex[3] = {-1, -1, -1};  // positions in the world's fixed/update/late lists
};

/// Components that can be enabled and disabled (the distinction other engines
/// make): every component here can, so this is an alias for readability.
using Behaviour = Component;
using MonoBehaviour = Component;

}  // namespace engine
