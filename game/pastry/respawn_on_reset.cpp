/*
 * Records a transform on enabling and writes it back when the checkpoint resets what is registered
 * with it.
 */
#include "game/pastry/respawn_on_reset.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "game/pastry/way_point_area.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(RespawnOnReset, "Oskavel.TumboKruffel.RespawnOnReset");

void RespawnOnReset::Describe(engine::Fields<RespawnOnReset>& f) {
  f.Add("respawnPoint", &RespawnOnReset::respawnPoint).Required();
  f.Operation<&RespawnOnReset::Reset>("Reset");
}

void RespawnOnReset::OnEnable() {
  _rotation = transform().rotation();
  _position = transform().position();
  // The checkpoint accepts duplicates, so after two enablings one reset writes the same, latest
  // pose twice.
  if (WayPoint_Area* checkpoint = respawnPoint.Get()) checkpoint->Register(this);
}

void RespawnOnReset::Reset() {
  transform().SetPosition(_position);
  transform().SetRotation(_rotation);
}

}  // namespace Oskavel::TumboKruffel
