#pragma once
/// `Base`: the player's pastry, one rigid body per level scene. At wake-up
/// it tags its object "base", becomes `Base::instance()` (a handle: none once
/// that pastry is destroyed) and dresses its body with the looks of the
/// active scene; without looks for the scene it keeps the authored mesh and
/// material.
///
/// States: alive and free (dynamic, continuous-dynamic detection), carried
/// (kinematic, continuous-speculative, child of the carrier), dead
/// (kinematic, discrete, both colliders off, `renderer` off and
/// `toDisableOnDeath` inactive).
///
/// Death (a contact with a collider whose object is tagged "deadzone"
/// counts; `ForceDeath` and `GoToNextSpawn` do not): count it, release the
/// carrier, turn kinematic, colliders off, fire `onDeath`, hide, and start a
/// respawn routine on the routine runner. Each routine remembers the
/// checkpoint current at its start, so deaths during the delay give several
/// respawns in a row, each at its own checkpoint. After `respawnDelay`
/// seconds of scaled time it shows the pastry, makes it dynamic at rest with
/// the mesh collider, writes "Respawn on " and the checkpoint's name to the
/// log, points the follow camera at the pastry, resets the checkpoint's
/// registrations, places the pastry at the checkpoint's `respawnPosition`
/// and fires `onRespawn`. Without a checkpoint (none crossed yet, or it was
/// destroyed) the name is empty, nothing is reset and the pastry goes back to
/// where it woke up.
///
/// Landings: a contact start at a relative speed of at least
/// `maxCollisionSpeed` fires `onSecondaryLanding`; else at least
/// `minCollisionSpeed` fires `onLanding`; else nothing.

#include <optional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "game/decoration/decorations.hpp"
#include "game/decoration/patisseries.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class ChangeParent_Area;
class WayPoint_Area;

class Base : public engine::MonoBehaviour {
 public:
  std::vector<Tools::Selector> onDeath;
  /// Deactivated at death, reactivated at respawn, in order.
  std::vector<engine::Handle<engine::GameObject>> toDisableOnDeath;
  /// Seconds of scaled time between death and respawn.
  float respawnDelay = 1;
  std::vector<Tools::Selector> onRespawn;
  /// Units per second: the slowest impact that is a landing.
  float minCollisionSpeed = 3;
  std::vector<Tools::Selector> onLanding;
  /// Units per second: impacts from this speed fire `onSecondaryLanding` only.
  float maxCollisionSpeed = 10;
  std::vector<Tools::Selector> onSecondaryLanding;
  /// Hidden while dead.
  engine::Handle<engine::Renderer> renderer;
  /// The shaped collider, in use by default.
  engine::Handle<engine::Collider> meshCollider;
  engine::Handle<engine::Collider> sphereCollider;
  /// Holders of the body's mesh, the topping's mesh, the glitter and the
  /// decoration particle systems (searched with their children).
  engine::Handle<engine::GameObject> baseRenderer;
  engine::Handle<engine::GameObject> toppingRenderer;
  engine::Handle<engine::GameObject> glitterRenderer;
  engine::Handle<engine::GameObject> decorationRenderer;
  /// Counted deaths from which help is required.
  int deathLimitAssistMod = 5;

  /// The carrier, written by `ChangeParent_Area` on attach.
  engine::Handle<ChangeParent_Area> _parent_Area;

  /// The last pastry that woke up; none once it is destroyed.
  [[nodiscard]] static Base* instance() { return _instance.Get(); }
  [[nodiscard]] WayPoint_Area* LastWaypoint() const;
  [[nodiscard]] engine::Rigidbody* rigidbody() const { return _rigidbody.Get(); }
  [[nodiscard]] bool isHelpRequiered() const { return _deathSinceLastSpawn >= deathLimitAssistMod; }
  [[nodiscard]] int deathSinceLastSpawn() const { return _deathSinceLastSpawn; }

  /// An uncounted death.
  void ForceDeath();
  /// Makes `wayPoint` the checkpoint (the count stays), then an uncounted death.
  void ForceDeath(WayPoint_Area* wayPoint);
  /// With a next checkpoint: registers it (clearing the count) and dies
  /// uncounted; otherwise nothing.
  void GoToNextSpawn();
  /// Makes `saveArea` the checkpoint; a different one clears the count.
  void RegisterSaveArea(WayPoint_Area* saveArea);
  /// Asks the carrier, if any, to let go.
  void Jump();
  void AttachOnNewParent(ChangeParent_Area* parent_Area);
  /// Forgets the carrier if it is `parent_Area`.
  void ReleasedByParent(ChangeParent_Area* parent_Area);
  /// The carrier, if any, lets go and is forgotten.
  void ForceReleaseParent();
  void SetColliderSphere();
  void SetColliderMesh();
  /// True: continuous-speculative detection, then kinematic. False: dynamic,
  /// then continuous-dynamic detection.
  void SetKinematic(bool v);

  /// Dresses the body: mesh and material of `baseRenderer`, the topping's
  /// mesh (the topping hidden until one is applied), and finds the pastry's
  /// own decoration and glitter particle systems. None keeps the authored
  /// meshes and material.
  void ApplyBase(const PatisseriesData* toApply);
  /// Dresses one part. A topping takes the record's material, shown exactly
  /// when there is one. A decoration or glitter first destroys the holder's
  /// children except the one that is or holds the pastry's own particle
  /// system; a record with a template shows a copy of it under the holder
  /// (the pastry's own hidden) and restyles the copy's particle system, one
  /// without brings the pastry's own back and restyles it. A copy without a
  /// particle system is left as it is, logged once.
  void ApplyPart(const DecorationData& toApply);
  /// Emits `ps` from the body's emitter mesh (unchanged without body looks),
  /// draws each particle as `data.mesh` with `data.material`, clears and
  /// plays it.
  void ApplyParticlesFrom(engine::ParticleSystem& ps, const DecorationData& data);

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  /// The world hash takes the counted deaths, the current checkpoint's name,
  /// whether the pastry is shown (alive) and the carrier's object name.
  void HashState(engine::StateHasher& hash) const override;

  static void Describe(engine::Fields<Base>& f);

 private:
  void OnDeath(bool countAsLegitDeath);
  void Respawn();
  engine::Routine RespawnRoutine();
  void ApplyParticlesPart(const DecorationData& toApply, engine::GameObject* holder,
                          const engine::Handle<engine::ParticleSystem>& original, bool searchChildren);

  static inline engine::Handle<Base> _instance;

  engine::Handle<WayPoint_Area> _lastSaveCrossed;
  engine::Handle<engine::Rigidbody> _rigidbody;
  int _deathSinceLastSpawn = 0;
  engine::Handle<engine::ParticleSystem> _originalDecoration;
  engine::Handle<engine::ParticleSystem> _originalGlitter;
  std::optional<PatisseriesData> _actual;
  /// Where the pastry woke up: the respawn point before any checkpoint.
  engine::Vector3 _wakePosition{0, 0, 0};
};

/// Emits `ps` from `body`'s emitter mesh (unchanged without a body), draws
/// each particle as `data.mesh` with `data.material`, clears and plays it.
void RestyleParticles(engine::ParticleSystem& ps, const Decorations::DecorationData& data,
                      const Patisseries::PatisseriesData* body);

}  // namespace Oskavel::TumboKruffel
