#pragma once
/// `PastryInVolume`: the pastry's colliders (tag "base") inside one trigger
/// volume, kept from their enter or stay call-back to their exit. A collider
/// that is disabled, or whose object is inactive, counts as gone at once (its
/// exit follows with the next physics step), so a dead or hidden pastry is
/// never acted on. Switching the pastry's collider inside the volume gives an
/// exit of one and an entry of the other: the pastry stays inside throughout.

#include <algorithm>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::TumboKruffel {

class PastryInVolume {
 public:
  /// An enter or stay call-back.
  void Inside(engine::Collider& other) {
    if (!other.CompareTag("base")) return;
    const engine::Handle<engine::Collider> h(&other);
    if (std::find(_inside.begin(), _inside.end(), h) == _inside.end()) _inside.push_back(h);
  }
  /// An exit call-back.
  void Left(engine::Collider& other) { std::erase(_inside, engine::Handle<engine::Collider>(&other)); }
  /// The object of the first pastry collider still inside; none when none.
  [[nodiscard]] engine::GameObject* object() {
    std::erase_if(_inside,
                  [](const engine::Handle<engine::Collider>& c) { return !c || !c->isActiveAndEnabled(); });
    return _inside.empty() ? nullptr : &_inside.front()->gameObject();
  }

 private:
  std::vector<engine::Handle<engine::Collider>> _inside;
};

}  // namespace Oskavel::TumboKruffel
