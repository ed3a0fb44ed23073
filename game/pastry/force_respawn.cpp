/*
 * Forces the pastry's death on a button click, reached either through a listener added on waking
 * or through an operation that content can name.
 */
#include "game/pastry/force_respawn.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/ui/selectable.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(ForceRespawn, "Oskavel.TumboKruffel.ForceRespawn");

void ForceRespawn::Describe(engine::Fields<ForceRespawn>& f) {
  f.Operation<&ForceRespawn::OnClick>("OnClick");
}

void ForceRespawn::Awake() {
  if (auto* button = GetComponent<engine::Button>()) {
    // The listener captures a handle instead of `this`, so a click after the component is gone
    // does nothing.
    button->onClick.AddListener([self = engine::Handle<ForceRespawn>(this)] {
      if (ForceRespawn* s = self.Get()) s->OnClick();
    });
  }
}

void ForceRespawn::OnClick() {
  if (Base* pastry = Base::instance()) pastry->ForceDeath();
}

}  // namespace Oskavel::TumboKruffel
