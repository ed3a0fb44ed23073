/*
 * Runs the pastry's contacts, deaths, respawns and looks. Every death ends in `OnDeath`, which
 * sets the dead state and starts `RespawnRoutine` to undo it after the delay; `_lastSaveCrossed`
 * links the two, so it has to be set before `OnDeath` is called. On the looks side, `ApplyBase`
 * has to precede `ApplyPart`: it fills `_actual`, which shapes the emitters, and finds the
 * pastry's own particle systems, which `ApplyPart` must not destroy.
 */
#include "game/pastry/base.hpp"

#include "engine/animation/curve.hpp"
#include "engine/core/log.hpp"
#include "engine/particles/particle_system_renderer.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/pastry/change_parent_area.hpp"
#include "game/pastry/way_point_area.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace Oskavel::TumboKruffel {
namespace {

void FireAll(std::vector<Tools::Selector>& selectors) {
  for (Tools::Selector& s : selectors) s.Fire();
}

void SetActiveAll(const std::vector<engine::Handle<engine::GameObject>>& objects, bool active) {
  for (const auto& o : objects) {
    if (engine::GameObject* object = o.Get()) object->SetActive(active);
  }
}

void EnableCollider(const engine::Handle<engine::Collider>& collider, bool enabled) {
  if (engine::Collider* c = collider.Get()) c->SetEnabled(enabled);
}

/// True when `child` is `object` or holds it.
bool Holds(const engine::Transform& child, const engine::GameObject* object) {
  return object != nullptr && object->transform().IsChildOf(child);
}

}  // namespace

TUMBO_COMPONENT(Base, "Oskavel.TumboKruffel.Base");

void Base::Describe(engine::Fields<Base>& f) {
  f.Add("onDeath", &Base::onDeath)
      .Add("toDisableOnDeath", &Base::toDisableOnDeath)
      .Add("respawnDelay", &Base::respawnDelay)
      .Add("onRespawn", &Base::onRespawn)
      .Add("minCollisionSpeed", &Base::minCollisionSpeed)
      .Add("onLanding", &Base::onLanding)
      .Add("maxCollisionSpeed", &Base::maxCollisionSpeed)
      .Add("onSecondaryLanding", &Base::onSecondaryLanding);
  f.Add("renderer", &Base::renderer)
      .Add("meshCollider", &Base::meshCollider)
      .Add("sphereCollider", &Base::sphereCollider)
      .Add("baseRenderer", &Base::baseRenderer)
      .Add("toppingRenderer", &Base::toppingRenderer)
      .Add("glitterRenderer", &Base::glitterRenderer)
      .Add("decorationRenderer", &Base::decorationRenderer)
      .Add("deathLimitAssistMod", &Base::deathLimitAssistMod);
}

WayPoint_Area* Base::LastWaypoint() const { return _lastSaveCrossed.Get(); }

void Base::Awake() {
  gameObject().tag = "base";
  _rigidbody = GetComponent<engine::Rigidbody>();
  (void)Decorations::GetDefaultData();
  _instance = this;
  // Read before play moves the pastry; `RespawnRoutine` falls back on it when no checkpoint gives
  // a position.
  _wakePosition = transform().position();
  Patisseries* looks = Patisseries::GetDefaultData();
  ApplyBase(looks != nullptr ? looks->GetFromScene() : nullptr);
}

void Base::OnCollisionEnter(const engine::Collision& collision) {
  const engine::Collider* hit = collision.collider.Get();
  // A deadly contact returns here, so it fires no landing selectors, whatever its speed.
  if (hit != nullptr && hit->CompareTag("deadzone")) {
    OnDeath(true);
    return;
  }
  const float speed = engine::Magnitude(collision.relativeVelocity);
  // The higher limit is tested first, so one impact fires one list at most. With the defaults 3
  // and 10, a speed of 12 or exactly 10 fires `onSecondaryLanding`, 5 fires `onLanding` and 2
  // fires nothing.
  if (speed >= maxCollisionSpeed) {
    FireAll(onSecondaryLanding);
  } else if (speed >= minCollisionSpeed) {
    FireAll(onLanding);
  }
}

void Base::ForceDeath() { OnDeath(false); }

void Base::ForceDeath(WayPoint_Area* wayPoint) {
  // Written directly, because `RegisterSaveArea` would clear the death count when the checkpoint
  // differs.
  _lastSaveCrossed = wayPoint;
  OnDeath(false);
}

void Base::GoToNextSpawn() {
  WayPoint_Area* current = _lastSaveCrossed.Get();
  if (current == nullptr) return;
  WayPoint_Area* next = current->nextWayPoint.Get();
  if (next == nullptr) return;
  RegisterSaveArea(next);
  OnDeath(false);
}

void Base::RegisterSaveArea(WayPoint_Area* saveArea) {
  // Crossing the current checkpoint again keeps the count. With the default limit of 5 and four
  // counted deaths, crossing it again leaves 4, and the next counted death makes `isHelpRequiered`
  // true; a different checkpoint would have brought the count back to 0.
  if (!(_lastSaveCrossed == engine::Handle<WayPoint_Area>(saveArea))) _deathSinceLastSpawn = 0;
  _lastSaveCrossed = saveArea;
}

void Base::Jump() {
  // `_parent_Area` is not cleared here; that is left to `ReleasedByParent` or
  // `ForceReleaseParent`.
  if (ChangeParent_Area* area = _parent_Area.Get()) area->ReleaseChild();
}

void Base::AttachOnNewParent(ChangeParent_Area* parent_Area) { _parent_Area = parent_Area; }

void Base::ReleasedByParent(ChangeParent_Area* parent_Area) {
  // The comparison keeps a late release by an earlier carrier from dropping a newer one that has
  // already attached.
  if (_parent_Area == engine::Handle<ChangeParent_Area>(parent_Area)) _parent_Area.Reset();
}

void Base::ForceReleaseParent() {
  ChangeParent_Area* area = _parent_Area.Get();
  if (area == nullptr) return;
  area->ReleaseChild();
  // Leaves no carrier behind, whether or not `ReleaseChild` has already reported back through
  // `ReleasedByParent`.
  _parent_Area.Reset();
}

void Base::SetColliderSphere() {
  EnableCollider(sphereCollider, true);
  EnableCollider(meshCollider, false);
}

void Base::SetColliderMesh() {
  EnableCollider(sphereCollider, false);
  EnableCollider(meshCollider, true);
}

void Base::SetKinematic(bool v) {
  engine::Rigidbody* body = _rigidbody.Get();
  if (body == nullptr) return;
  // The two branches run in mirrored order, so the body is not kinematic and continuous-dynamic at
  // the same time, not even between the two writes.
  if (v) {
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousSpeculative;
    body->isKinematic = true;
  } else {
    body->isKinematic = false;
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
  }
}

void Base::OnDeath(bool countAsLegitDeath) {
  if (countAsLegitDeath) ++_deathSinceLastSpawn;
  // The carrier lets go first, so the kinematic, discrete state written next is not overwritten by
  // whatever the release does to the body.
  ForceReleaseParent();
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    body->collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    body->isKinematic = true;
  }
  EnableCollider(meshCollider, false);
  EnableCollider(sphereCollider, false);
  // Fires before the pastry is hidden, so the selectors still find the renderer and the
  // `toDisableOnDeath` objects as they were.
  FireAll(onDeath);
  if (engine::Renderer* r = renderer.Get()) r->SetEnabled(false);
  SetActiveAll(toDisableOnDeath, false);
  Respawn();
}

void Base::Respawn() { Tools::CoroutineHolder::HoldCoroutine(RespawnRoutine(), this); }

engine::Routine Base::RespawnRoutine() {
  // Copied before the wait, as a handle, so a checkpoint destroyed meanwhile reads as none. With a
  // delay of 1, a death at checkpoint A at 0 s and a `ForceDeath` to B at 0.4 s give a respawn at
  // A at about 1 s and one at B at about 1.4 s.
  const engine::Handle<WayPoint_Area> checkpoint = _lastSaveCrossed;
  co_await engine::WaitForSeconds{respawnDelay};
  if (engine::Renderer* r = renderer.Get()) r->SetEnabled(true);
  SetActiveAll(toDisableOnDeath, true);
  engine::Rigidbody* body = _rigidbody.Get();
  if (body != nullptr) {
    // Made dynamic before the velocities are cleared, since velocity drives a simulated body, not
    // a kinematic one. The detection mode follows last, as in `SetKinematic`.
    body->isKinematic = false;
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
  }
  SetColliderMesh();
  WayPoint_Area* at = checkpoint.Get();
  engine::Log::Info("Respawn on " + (at != nullptr ? at->name() : std::string()));
  if (CameraFollow* follow = CameraFollow::Instance()) {
    follow->target = &transform();
    follow->CameraSizeTransition(follow->defaultSize, engine::AnimationCurve::Linear(0, 0, 1, 1), 1);
  }
  engine::Vector3 point = _wakePosition;
  if (at != nullptr) {
    at->Reset();
    // A checkpoint without a `respawnPosition` object is still reset, but the pastry then goes to
    // its wake position.
    if (engine::GameObject* spawn = at->respawnPosition.Get()) point = spawn->transform().position();
  }
  if (body != nullptr) {
    body->SetPosition(point);
  } else {
    transform().SetPosition(point);
  }
  // Comes last, so the selectors find the pastry visible, solid and already in place.
  FireAll(onRespawn);
}

void Base::ApplyBase(const PatisseriesData* toApply) {
  // Cleared first, so a null argument also drops earlier looks; particle emitters then keep the
  // shape they have.
  _actual.reset();
  if (toApply != nullptr) _actual = *toApply;
  if (engine::GameObject* holder = baseRenderer.Get(); holder != nullptr && _actual) {
    if (auto* filter = holder->GetComponentInChildren<engine::MeshFilter>(true)) {
      filter->SetMesh(_actual->baseMesh);
    }
    if (auto* mesh = holder->GetComponentInChildren<engine::MeshRenderer>(true)) {
      mesh->SetSharedMaterial(_actual->baseMaterial);
    }
  }
  if (engine::GameObject* holder = toppingRenderer.Get()) {
    if (_actual) {
      if (auto* filter = holder->GetComponentInChildren<engine::MeshFilter>(true)) {
        filter->SetMesh(_actual->toppingMesh);
      }
    }
    holder->SetActive(false);
  }
  // `ApplyParticlesPart` spares only the child that holds the system found here, so this search
  // has to run before template copies are added.
  if (engine::GameObject* holder = decorationRenderer.Get()) {
    _originalDecoration = holder->GetComponentInChildren<engine::ParticleSystem>(true);
  }
  if (engine::GameObject* holder = glitterRenderer.Get()) {
    _originalGlitter = holder->GetComponentInChildren<engine::ParticleSystem>(true);
  }
}

void Base::ApplyPart(const DecorationData& toApply) {
  switch (toApply.type) {
    case BasePart::Topping: {
      engine::GameObject* holder = engine::Require(*this, toppingRenderer, "toppingRenderer");
      if (holder == nullptr) return;
      if (toApply.material != nullptr) {
        if (auto* mesh = holder->GetComponentInChildren<engine::MeshRenderer>(true)) {
          mesh->SetSharedMaterial(toApply.material);
        }
      }
      // A record without a material hides the topping but leaves its previous material assigned.
      holder->SetActive(toApply.material != nullptr);
      return;
    }
    case BasePart::Decoration:
      ApplyParticlesPart(toApply, engine::Require(*this, decorationRenderer, "decorationRenderer"),
                         _originalDecoration, true);
      return;
    // A glitter template must carry its particle system on its root object, while a decoration
    // template may have it on a child; the last argument makes that difference.
    case BasePart::Glitter:
      ApplyParticlesPart(toApply, engine::Require(*this, glitterRenderer, "glitterRenderer"),
                         _originalGlitter, false);
      return;
  }
}

void Base::ApplyParticlesPart(const DecorationData& toApply, engine::GameObject* holder,
                              const engine::Handle<engine::ParticleSystem>& original, bool searchChildren) {
  if (holder == nullptr) return;
  engine::ParticleSystem* own = original.Get();
  engine::GameObject* ownObject = own != nullptr ? &own->gameObject() : nullptr;
  engine::Transform& holderTransform = holder->transform();
  for (int i = 0; i < holderTransform.childCount(); ++i) {
    engine::Transform* child = holderTransform.GetChild(i);
    // If the pastry has no system of its own, `ownObject` is null and `Holds` is false for each
    // child, so none is spared.
    if (!Holds(*child, ownObject)) engine::Destroy(&child->gameObject());
  }
  engine::ParticleSystem* target = own;
  if (const engine::GameObject* particles = toApply.particles.Get()) {
    // Hidden instead of destroyed, because a later record without a template shows and restyles it
    // again.
    if (ownObject != nullptr) ownObject->SetActive(false);
    engine::GameObject* copy =
        engine::World::Current()->Instantiate(*particles, {0, 0, 0}, engine::kIdentity);
    copy->transform().SetParent(&holderTransform, false);
    target = searchChildren ? copy->GetComponentInChildren<engine::ParticleSystem>(true)
                            : copy->GetComponent<engine::ParticleSystem>();
    if (target == nullptr) {
      engine::detail::ReportOnce(*this, "particles",
                                 "the template " + particles->name + " has no particle system to restyle");
      return;
    }
  } else if (ownObject != nullptr) {
    ownObject->SetActive(true);
  }
  // Null here means there was neither a template nor a system of the pastry's own.
  if (target != nullptr) ApplyParticlesFrom(*target, toApply);
}

void Base::ApplyParticlesFrom(engine::ParticleSystem& ps, const DecorationData& data) {
  RestyleParticles(ps, data, _actual ? &*_actual : nullptr);
}

// Shared by the level's pastry and the menu's, so a change here alters both. Without a renderer
// component on the same object, only the shape and the restart take effect.
void RestyleParticles(engine::ParticleSystem& ps, const Decorations::DecorationData& data,
                      const Patisseries::PatisseriesData* body) {
  if (body != nullptr) {
    ps.shape.shapeType = engine::ParticleSystemShapeType::Mesh;
    ps.shape.mesh = body->emitterShapeMesh;
  }
  if (auto* particles = ps.GetComponent<engine::ParticleSystemRenderer>()) {
    particles->SetSharedMaterial(data.material);
    particles->renderMode = engine::ParticleSystemRenderMode::Mesh;
    particles->mesh = data.mesh;
  }
  // Removes particles emitted under the former look before emission starts again.
  ps.Clear();
  ps.Play();
}

void Base::HashState(engine::StateHasher& hash) const {
  const WayPoint_Area* checkpoint = _lastSaveCrossed.Get();
  const engine::Renderer* shown = renderer.Get();
  const ChangeParent_Area* carrier = _parent_Area.Get();
  // Objects enter by name because addresses differ from run to run. A missing checkpoint or
  // carrier adds an empty name, so the number and order of the values stay fixed.
  hash.Add(_deathSinceLastSpawn)
      .Add(checkpoint ? std::string_view(checkpoint->gameObject().name) : std::string_view())
      .Add(shown != nullptr && shown->enabled())
      .Add(carrier ? std::string_view(carrier->gameObject().name) : std::string_view());
}

}  // namespace Oskavel::TumboKruffel
