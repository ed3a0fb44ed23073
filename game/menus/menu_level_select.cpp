/*
 * Locks the level select on the first accepted choice and passes the chosen level to the loader,
 * while a separate setter stores how the menu opens next in a static that outlives both
 * components.
 */
#include "game/menus/menu_level_select.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(MenuLevelSelect, "Oskavel.TumboKruffel.MenuLevelSelect");
TUMBO_COMPONENT(MainMenuSetter, "Oskavel.TumboKruffel.MainMenuSetter");

namespace {
// Initialising this constant registers the hook; the comma expression only supplies its value. The
// lock is static, so it would otherwise stay set after the world is gone.
const bool kResetsWithTheWorld =
    (engine::World::AddTeardownHook([] { MenuLevelSelect::menuLock = false; }), true);
}  // namespace

void MenuLevelSelect::Describe(engine::Fields<MenuLevelSelect>& f) {
  f.Add("levelToSelect", &MenuLevelSelect::levelToSelect).Add("sceneLoader", &MenuLevelSelect::sceneLoader);
  f.Add("onLaunch", &MenuLevelSelect::onLaunch);
  f.Operation<&MenuLevelSelect::Select>("Select");
}

void MenuLevelSelect::Awake() { menuLock = false; }

void MenuLevelSelect::Select() {
  if (menuLock) return;
  // Set before the selectors fire, so a selector that leads back to `Select` returns at once.
  menuLock = true;
  for (Tools::Selector& s : onLaunch) s.Fire();
  if (Tools::LoadScene* loader = sceneLoader.Get()) loader->sceneToLoad = levelToSelect;
}

void MainMenuSetter::Describe(engine::Fields<MainMenuSetter>& f) {
  f.Add("camera", &MainMenuSetter::camera);
  f.Operation<&MainMenuSetter::SetMainMenuValue>("SetMainMenuValue");
  f.Operation<&MainMenuSetter::SetDirectMainMenuValue>("SetDirectMainMenuValue");
}

void MainMenuSetter::SetMainMenuValue() { AnimationEventLauncher::launchValue = camera; }

void MainMenuSetter::SetDirectMainMenuValue(CameraValue newValue) {
  AnimationEventLauncher::launchValue = newValue;
}

}  // namespace Oskavel::TumboKruffel
