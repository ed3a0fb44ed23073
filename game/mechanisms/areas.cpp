/*
 * Trigger volumes that change how the pastry moves or collides. Wind and drag act on the body
 * found through the touching collider, while the jump and collider areas use that collider only as
 * a signal and act on the current `Base` instance. No area reacts to the pastry leaving, so a drag
 * or collider choice stays until something else changes it.
 */
#include "game/mechanisms/areas.hpp"

#include "engine/scene/component_type.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/change_parent_area.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(WindArea, "Oskavel.TumboKruffel.WindArea");
TUMBO_COMPONENT(AngularDrag_Area, "Oskavel.TumboKruffel.AngularDrag_Area");
TUMBO_COMPONENT(Jump_Area, "Oskavel.TumboKruffel.Jump_Area");
TUMBO_COMPONENT(SwitchBaseCollider_Area, "Oskavel.TumboKruffel.SwitchBaseCollider_Area");

void WindArea::Describe(engine::Fields<WindArea>& f) {
  f.Add("Strength", &WindArea::Strength).Add("WindDirection", &WindArea::WindDirection);
}

void WindArea::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  if (auto* body = other.GetComponent<engine::Rigidbody>()) {
    // The direction's length counts too: (0, 2, 0) with `Strength` 3 pushes with (0, 6, 0).
    body->AddForce(WindDirection * Strength, engine::ForceMode::Force);
  }
}

void AngularDrag_Area::Describe(engine::Fields<AngularDrag_Area>& f) {
  f.Add("forceAngular", &AngularDrag_Area::forceAngular);
}

void AngularDrag_Area::OnTriggerEnter(engine::Collider& other) {
  // `Unchange` must leave here, because the choice below treats everything except `True` as the
  // low drag.
  if (forceAngular == EnumToBoolean::Unchange || !other.CompareTag("base")) return;
  if (auto* body = other.GetComponent<engine::Rigidbody>()) {
    body->angularDrag = forceAngular == EnumToBoolean::True ? 100.0f : 0.05f;
  }
}

void Jump_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  Base* pastry = Base::instance();
  if (pastry == nullptr) return;
  // The release goes through the carrier the pastry has at this moment; a pastry that is not being
  // carried is left alone.
  if (ChangeParent_Area* carrier = pastry->_parent_Area.Get()) carrier->ReleaseChild();
}

void SwitchBaseCollider_Area::Describe(engine::Fields<SwitchBaseCollider_Area>& f) {
  f.Add("colliderToUse", &SwitchBaseCollider_Area::colliderToUse);
}

void SwitchBaseCollider_Area::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  Base* pastry = Base::instance();
  if (pastry == nullptr) return;
  // Any value other than `SphereCollider` selects the mesh collider.
  if (colliderToUse == EBaseCollider::SphereCollider) {
    pastry->SetColliderSphere();
  } else {
    pastry->SetColliderMesh();
  }
}

}  // namespace Oskavel::TumboKruffel
