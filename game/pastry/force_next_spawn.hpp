#pragma once
/// `ForceNextSpawn`: the skip button. Each frame it shows itself as available
/// exactly while the current pastry needs help (`Base::isHelpRequiered`):
/// when that changes, every direct child of its object turns active or
/// inactive, in child order, and its `Button` interactable or not. A click
/// sends the current pastry on to its next checkpoint (`Base::GoToNextSpawn`).
/// Without a `Button` on its object there is no click; without a pastry no
/// help is needed.

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/selectable.hpp"

namespace Oskavel::TumboKruffel {

class ForceNextSpawn : public engine::MonoBehaviour {
 public:
  void OnClick();
  /// Run-time state: whether the button is shown as available.
  [[nodiscard]] bool cached() const { return _cached; }

  void Awake() override;
  void Update() override;

  static void Describe(engine::Fields<ForceNextSpawn>& f);

 private:
  bool _cached = false;
  engine::Handle<engine::Button> b;
};

}  // namespace Oskavel::TumboKruffel
