#pragma once
/// `ForceRespawn`: the respawn button. A click of the `Button` on its object
/// makes the current pastry die uncounted and respawn at its last checkpoint
/// (`Base::ForceDeath`).

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::TumboKruffel {

class ForceRespawn : public engine::MonoBehaviour {
 public:
  void OnClick();

  void Awake() override;

  static void Describe(engine::Fields<ForceRespawn>& f);
};

}  // namespace Oskavel::TumboKruffel
