#pragma once
/// `PastryInVolume`: the pastry's colliders (tag "base") inside one trigger
/// volume, kept from their enter or stay call-back to their exit. The engine
/// reports a disabled collider's exit only with the next physics step; until
/// then a collider counts as gone at once when its object is inactive (a
/// hidden pastry) or when it and every other collider of its object are
/// disabled (a dead pastry). A collider disabled while another one of its
/// object is enabled (the pastry switching colliders inside the volume, which
/// gives an exit of one and an entry of the other) keeps the pastry inside
/// until its exit, so the switch leaves no gap.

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
    std::erase_if(_inside, [](const engine::Handle<engine::Collider>& c) { return Gone(c.Get()); });
    return _inside.empty() ? nullptr : &_inside.front()->gameObject();
  }

 private:
  static bool Gone(const engine::Collider* c) {
    if (c == nullptr || !c->gameObject().activeInHierarchy()) return true;
    if (c->enabled()) return false;
    for (const engine::Collider* other : c->gameObject().GetComponents<engine::Collider>()) {
      if (other->enabled()) return false;
    }
    return true;
  }
  std::vector<engine::Handle<engine::Collider>> _inside;
};

}  // namespace Oskavel::TumboKruffel
