/*
 * Keeps two parallel lists: handles that tell whether a component still lives, and interface
 * pointers to call it through. `Register` appends to both, `Reset` calls the live ones and then
 * compacts both, and a tagged collider's entry hands this checkpoint to the current pastry.
 */
#include "game/pastry/way_point_area.hpp"

#include <cassert>

#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world_hash.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(WayPoint_Area, "Oskavel.TumboKruffel.WayPoint_Area");

void WayPoint_Area::Describe(engine::Fields<WayPoint_Area>& f) {
  f.Add("respawnPosition", &WayPoint_Area::respawnPosition).Add("nextWayPoint", &WayPoint_Area::nextWayPoint);
}

void WayPoint_Area::Register(IResetable* toRegister) {
  if (toRegister == nullptr) return;
  auto* component = dynamic_cast<engine::Component*>(toRegister);
  assert(component != nullptr && "an IResetable is a component");
  toResetOnDeath.emplace_back(component);
  _resetables.push_back(toRegister);
}

void WayPoint_Area::Reset() {
  assert(_resetables.size() == toResetOnDeath.size() && "registrations go through Register");
  // Registrations made by these resets are appended after `count`; they wait
  // for the next reset.
  const size_t count = toResetOnDeath.size();
  // Going by index stays valid when a reset registers more and the vectors reallocate. The handle
  // is tested right before each call, since an earlier reset may have destroyed the component and
  // left its raw pointer dangling.
  for (size_t i = 0; i < count; ++i) {
    if (toResetOnDeath[i]) _resetables[i]->Reset();
  }
  size_t kept = 0;
  // Runs to the present size, not `count`, so new registrations survive; {A, dead, C} becomes {A,
  // C}.
  for (size_t i = 0; i < toResetOnDeath.size(); ++i) {
    if (!toResetOnDeath[i]) continue;
    toResetOnDeath[kept] = toResetOnDeath[i];
    _resetables[kept] = _resetables[i];
    ++kept;
  }
  toResetOnDeath.resize(kept);
  _resetables.resize(kept);
}

void WayPoint_Area::OnTriggerEnter(engine::Collider& other) {
  engine::Log::Info("Enter waypoint " + name());
  if (!other.CompareTag("base")) return;
  if (Base* pastry = Base::instance()) pastry->RegisterSaveArea(this);
}

void WayPoint_Area::HashState(engine::StateHasher& hash) const {
  int live = 0;
  for (const auto& entry : toResetOnDeath) live += entry.Get() != nullptr ? 1 : 0;
  hash.Add(live);
}

}  // namespace Oskavel::TumboKruffel
