#pragma once
/// `Looping`: the pastry entering its volume disappears and is shown
/// travelling around the loop mesh by the mesh's material, then reappears at
/// `exit`.
///
/// On entry it registers with the pastry's checkpoint (once per checkpoint),
/// gives `meshRenderer` the displacement material, moves the object that
/// carries the pastry's `Base` (a carrier stays where it is) to `exit`,
/// keeps the body's velocity, hides that object and starts the loop routine.
/// The routine fires `onEnter`, enables the looping's own audio listener,
/// then once per frame while the elapsed time t ≤ `loopTime` fires
/// `onSlide` every `timeIntervalSlide` seconds and writes the progress p
/// (t / `loopTime`, 1 − that with `reverse`, clamped to [0, 1]; a `loopTime`
/// of 0 runs one frame with t / `loopTime` read as 1) as the y offset of
/// "_Displacement". At the end it fires `onExit`, sets the body's world
/// rotation with `forceBaseRotationOnRelease`, shows the pastry again with
/// half its entry velocity, disables the listener and puts the normal
/// material back.
///
/// All loopings share one pair of materials (the normal one and its copy
/// that displays the loop); a looping created with another renderer
/// material replaces the pair.
///
/// `Reset` (the pastry respawns at the checkpoint): sets the third component
/// of the vector "_Displacement" to 0, puts the normal material back,
/// disables the listener, shows the pastry's object and stops a running loop.

#include <memory>
#include <vector>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/pastry/resetable.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class WayPoint_Area;

class Looping : public engine::MonoBehaviour, public IResetable {
 public:
  engine::Handle<engine::MeshRenderer> meshRenderer;
  /// Where the pastry reappears.
  engine::Handle<engine::Transform> exit;
  /// Seconds.
  float loopTime = 0;
  bool reverse = false;
  bool forceBaseRotationOnRelease = false;
  /// World Euler angles in degrees.
  engine::Vector3 rotationToForceOnRelease{0, 0, 0};
  std::vector<Tools::Selector> onEnter;
  std::vector<Tools::Selector> onExit;
  float timeIntervalSlide = 0.3f;
  std::vector<Tools::Selector> onSlide;

  /// Run-time state.
  engine::Handle<WayPoint_Area> waypointToReset;
  [[nodiscard]] static const std::shared_ptr<engine::Material>& displacement() { return _displacement; }
  [[nodiscard]] static const std::shared_ptr<engine::Material>& shared() { return _shared; }
  [[nodiscard]] bool running() const { return _coroutine.IsRunning(); }
  [[nodiscard]] engine::AudioListener* tempListener() const { return _tempListener.Get(); }

  void Reset() override;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<Looping>& f);

 private:
  engine::Routine Loop();

  static inline std::shared_ptr<engine::Material> _displacement;
  static inline std::shared_ptr<engine::Material> _shared;

  engine::RoutineHandle _coroutine;
  engine::Handle<engine::GameObject> _obj;
  engine::Handle<engine::Rigidbody> _rb;
  engine::Vector3 _velocity{0, 0, 0};
  engine::Handle<engine::AudioListener> _tempListener;
};

}  // namespace Oskavel::TumboKruffel
