#pragma once
/// Demo wiring: moves its object along a saved node path (`PathSaved`),
/// placed by `anchor` (its world position and rotation; none: the world
/// origin). Each physics step the progress goes up by the step over
/// `duration` seconds and back down from the end (there and back, for ever);
/// the object is placed at the path's point for that progress, through its
/// kinematic `Rigidbody` when it has one (so what rides on it is carried),
/// else through its transform. Without a path, or with a `duration` not
/// above 0, it stays where it is.

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/math/path_saved.hpp"

namespace Oskavel::TumboKruffel {

class DemoPathMover : public engine::MonoBehaviour {
 public:
  engine::Handle<Tools::PathSaved> path;
  engine::Handle<engine::GameObject> anchor;
  /// Seconds from one end of the path to the other.
  float duration = 4;

  /// Run-time state: the progress along the path, 0 to 1.
  [[nodiscard]] float progress() const { return _progress; }

  void FixedUpdate() override;
  void HashState(engine::StateHasher& hash) const override;

  static void Describe(engine::Fields<DemoPathMover>& f) {
    f.Add("path", &DemoPathMover::path)
        .Add("anchor", &DemoPathMover::anchor)
        .Add("duration", &DemoPathMover::duration);
  }

 private:
  float _progress = 0;
  /// +1 towards the end, -1 back.
  float _direction = 1;
};

}  // namespace Oskavel::TumboKruffel
