/*
 * Advances a progress value back and forth between 0 and 1 in the physics step and turns it into a
 * position on the path, which goes to the body or the transform.
 */
#include "game/demo/demo_path_mover.hpp"

#include <algorithm>

#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(DemoPathMover, "Oskavel.TumboKruffel.DemoPathMover");

void DemoPathMover::FixedUpdate() {
  Tools::PathSaved* saved = path.Get();
  if (saved == nullptr || duration <= 0) return;
  // With a `duration` of 4 and a step of 0.02 s, progress changes by 0.005, so one way takes about
  // 200 steps.
  _progress += _direction * engine::Time::fixedDeltaTime() / duration;
  // Progress is set exactly to the end before turning, so the path is not evaluated outside 0 to
  // 1.
  if (_progress >= 1) {
    _progress = 1;
    _direction = -1;
  } else if (_progress <= 0) {
    _progress = 0;
    _direction = 1;
  }
  const engine::GameObject* a = anchor.Get();
  const engine::Vector3 at =
      a != nullptr ? saved->path.EvalWorld(a->transform(), _progress) : saved->path.EvalLocal(_progress);
  if (auto* body = GetComponent<engine::Rigidbody>(); body != nullptr && body->isKinematic) {
    body->MovePosition(at);
  } else {
    transform().SetPosition(at);
  }
}

void DemoPathMover::HashState(engine::StateHasher& hash) const { hash.Add(_progress).Add(_direction); }

}  // namespace Oskavel::TumboKruffel
