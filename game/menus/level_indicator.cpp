/*
 * Shows the latest checkpoint beside the scene name, and lets a level answer the back key. The
 * label polls the pastry after the frame's updates and rewrites its text only on a change, while
 * the button is registered with the exit handler just while enabled.
 */
#include "game/menus/level_indicator.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(LevelIndicator, "Oskavel.TumboKruffel.LevelIndicator");
TUMBO_COMPONENT(HomeButton, "Oskavel.TumboKruffel.HomeButton");

void LevelIndicator::OnEnable() {
  const engine::Scene* active = gameObject().world().scenes().GetActiveScene();
  _level = active != nullptr ? active->name : "";
}

void LevelIndicator::LateUpdate() {
  const Base* pastry = Base::instance();
  WayPoint_Area* last = pastry != nullptr ? pastry->LastWaypoint() : nullptr;
  // With no pastry or no checkpoint the last text stays.
  if (last == nullptr || last == _last.Get()) return;
  _last = last;
  if (engine::Text* text = textLevel.Get()) text->text = _level + " - " + last->gameObject().name;
}

bool HomeButton::OnBackKey() {
  // Counts both kinds of listener; returning false reports the press as not handled.
  if (onPressBack.persistentListenerCount() + onPressBack.listenerCount() == 0) return false;
  onPressBack.Invoke();
  return true;
}

void HomeButton::OnEnable() {
  if (Tools::Exit* exit = Tools::Exit::Instance()) exit->AddHandler(*this);
}

void HomeButton::OnDisable() {
  // Undoes the registration made in OnEnable; the null check lets it run when there is no Exit.
  if (Tools::Exit* exit = Tools::Exit::Instance()) exit->RemoveHandler(*this);
}

}  // namespace Oskavel::TumboKruffel
