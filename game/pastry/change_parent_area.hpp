#pragma once
/// `ChangeParent_Area`: a carrier. The pastry entering it (a collider whose
/// object is tagged "base" and carries a `Base`; other colliders are
/// ignored) becomes a child of `targetParent`, keeping its world pose, and,
/// with `disableRigidBody`, kinematic; it is the current pastry's carrier
/// until `ReleaseChild`. Writes "Base <collider's object> is Parented by
/// <this object>" to the log at each attach.
///
/// `ReleaseChild` makes the pastry a root object again (keeping its world
/// pose) and dynamic. With `disableRigidBody` the area then forgets the
/// pastry; without, it keeps it, so a later release (the area being
/// disabled) detaches it once more. Disabling the component releases with
/// `releaseOnDisable`.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class Base;

class ChangeParent_Area : public engine::MonoBehaviour {
 public:
  /// The pastry's parent while it is carried.
  engine::Handle<engine::Transform> targetParent;
  bool disableRigidBody = true;
  bool releaseOnDisable = true;
  /// Fired in order at each attach.
  std::vector<Tools::Selector> onAttach;

  /// Lets go of the pastry this area attached; nothing when there is none.
  void ReleaseChild();
  /// Run-time state: the pastry attached by this area.
  [[nodiscard]] Base* attached() const { return _base.Get(); }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnDisable() override;

  static void Describe(engine::Fields<ChangeParent_Area>& f);

 private:
  engine::Handle<Base> _base;
};

}  // namespace Oskavel::TumboKruffel
