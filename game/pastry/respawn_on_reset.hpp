#pragma once
/// `RespawnOnReset`: puts its object back where it was, when the pastry
/// respawns from `respawnPoint`. Each enabling records the object's world
/// position and rotation and registers with `respawnPoint` once more; a reset
/// sets the world position, then the world rotation (velocities are left as
/// they are).

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "game/pastry/resetable.hpp"

namespace Oskavel::TumboKruffel {

class WayPoint_Area;

class RespawnOnReset : public engine::MonoBehaviour, public IResetable {
 public:
  /// The checkpoint to register with; a scene file must set it.
  engine::Handle<WayPoint_Area> respawnPoint;

  void Reset() override;
  void OnEnable() override;

  static void Describe(engine::Fields<RespawnOnReset>& f);

 private:
  engine::Quaternion _rotation{1, 0, 0, 0};
  engine::Vector3 _position{0, 0, 0};
};

}  // namespace Oskavel::TumboKruffel
