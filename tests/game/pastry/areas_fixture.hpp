#pragma once
/// The pastry level with trigger areas added: `Volume` writes a trigger box
/// object for the level's extra objects, `Fly` moves the pastry without
/// gravity so it keeps the velocity it is given.

#include <string>

#include "engine/core/math.hpp"
#include "game/pastry/pastry_fixture.hpp"

namespace tumbo_test {

inline std::string Json(engine::Vector3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

/// `, {object}` with a trigger box of `size` at `at` and `components` (a
/// JSON list's items) after it.
inline std::string Volume(const std::string& name, engine::Vector3 at, engine::Vector3 size,
                          const std::string& components, const std::string& more = "") {
  return ", {\"name\": \"" + name + "\", \"id\": \"" + name + "\", \"position\": " + Json(at) + more +
         ", \"components\": [{\"type\": \"BoxCollider\", \"isTrigger\": true, \"size\": " + Json(size) +
         "}, " + components + "]}";
}

class AreaLevel : public PastryLevel {
 protected:
  /// Places the pastry at `position` moving at `velocity`, gravity off.
  void Fly(engine::Vector3 position, engine::Vector3 velocity = {0, 0, 0}) {
    body->useGravity = false;
    Place(position);
    body->SetVelocity(velocity);
  }
  [[nodiscard]] int Played(const char* id) const { return recorder->Count(id); }
};

}  // namespace tumbo_test
