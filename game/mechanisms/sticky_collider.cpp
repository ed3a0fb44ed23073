/*
 * Contacts choose the target and keep its offset up to date until `isSticky` is set; from then on
 * the offset is frozen and `Update` places the target by it. Only the position is written, so the
 * target keeps its own rotation.
 */
#include "game/mechanisms/sticky_collider.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(StickyCollider, "Oskavel.TumboKruffel.StickyCollider");

void StickyCollider::Describe(engine::Fields<StickyCollider>& f) {
  f.Add("isSticky", &StickyCollider::isSticky);
  f.Operation<&StickyCollider::Sticky>("Sticky")
      .Operation<&StickyCollider::UnSticky>("UnSticky")
      .Operation<&StickyCollider::UpadteOffset>("UpadteOffset");
}

void StickyCollider::UnSticky() {
  isSticky = false;
  _target.Reset();
}

void StickyCollider::UpadteOffset() {
  if (isSticky) return;
  if (engine::Transform* target = _target.Get()) _lastOffset = target->position() - transform().position();
}

void StickyCollider::Touch(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (other == nullptr || other->tag != "base") return;
  _target = &other->transform();
  UpadteOffset();
}

void StickyCollider::Update() {
  engine::Transform* target = _target.Get();
  // The offset is in world axes: recorded as (1, 1, 0), it puts the target at (6, 1, 0) when this
  // object is at (5, 0, 0), however this object is turned.
  if (isSticky && target != nullptr) target->SetPosition(transform().position() + _lastOffset);
}

}  // namespace Oskavel::TumboKruffel
