/*
 * Polls the current pastry's need for help and mirrors it on the button and its child objects,
 * while clicks go straight to the pastry.
 */
#include "game/pastry/force_next_spawn.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(ForceNextSpawn, "Oskavel.TumboKruffel.ForceNextSpawn");

void ForceNextSpawn::Describe(engine::Fields<ForceNextSpawn>& f) {
  f.Operation<&ForceNextSpawn::OnClick>("OnClick");
}

void ForceNextSpawn::Awake() {
  _cached = false;
  b = GetComponent<engine::Button>();
  if (engine::Button* button = b.Get()) {
    // The listener holds a handle, not `this`, so a click after this component is destroyed does
    // nothing.
    button->onClick.AddListener([self = engine::Handle<ForceNextSpawn>(this)] {
      if (ForceNextSpawn* s = self.Get()) s->OnClick();
    });
  }
}

void ForceNextSpawn::Update() {
  const Base* pastry = Base::instance();
  const bool wanted = pastry != nullptr && pastry->isHelpRequiered();
  // Work is done only on a change: with a limit of 5, the fifth counted death switches once, and
  // clearing the count switches back.
  if (wanted == _cached) return;
  _cached = wanted;
  engine::Transform& own = transform();
  for (int i = 0; i < own.childCount(); ++i) own.GetChild(i)->gameObject().SetActive(wanted);
  if (engine::Button* button = b.Get()) button->interactable = wanted;
}

void ForceNextSpawn::OnClick() {
  if (Base* pastry = Base::instance()) pastry->GoToNextSpawn();
}

}  // namespace Oskavel::TumboKruffel
