/*
 * Turns a picked index into a checkpoint and a forced death, relying on picker names and
 * `_wayPoints` sharing one order.
 */
#include "game/menus/respawn_list.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(RespawnList, "Oskavel.Tools.RespawnList");

void RespawnList::Describe(engine::Fields<RespawnList>& f) {
  DescribePicker(f);
  f.Add("_wayPoints", &RespawnList::_wayPoints);
  f.Operation<&RespawnList::ForceRespawn>("ForceRespawn");
  f.Operation<&RespawnList::AutoFillWithRespawn>("AutoFillWithRespawn");
}

void RespawnList::Start() {
  std::vector<std::string> names;
  // An empty handle still adds a name, an empty one, so that option numbers keep matching the
  // indices of `_wayPoints`.
  for (const auto& w : _wayPoints) names.push_back(w.Get() != nullptr ? w->gameObject().name : "");
  StartPicker(names);
}

void RespawnList::AutoFillWithRespawn() {
  _wayPoints.clear();
  for (TumboKruffel::WayPoint_Area* w : engine::FindObjectsOfType<TumboKruffel::WayPoint_Area>(true)) {
    _wayPoints.emplace_back(w);
  }
}

void RespawnList::ForceRespawn() {
  const int index = Chosen(static_cast<int>(_wayPoints.size()), "checkpoint");
  TumboKruffel::Base* pastry = TumboKruffel::Base::instance();
  if (index < 0 || pastry == nullptr) return;
  // The entry may be an empty handle; the pastry then has no checkpoint and respawns where it woke
  // up. This death is not counted.
  pastry->ForceDeath(_wayPoints[static_cast<size_t>(index)].Get());
  if (engine::Camera* main = engine::Camera::main()) {
    if (auto* follow = main->GetComponent<TumboKruffel::CameraFollow>())
      follow->target = &pastry->transform();
  }
}

}  // namespace Oskavel::Tools
