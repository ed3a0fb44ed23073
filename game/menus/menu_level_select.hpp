#pragma once
/// Menu entries and the main menu's launch value.
///
/// `MenuLevelSelect`: one level of the level select. `Select` fires
/// `onLaunch` and hands `levelToSelect` to `sceneLoader` (which loads it when
/// its own `Load` runs); after one selection every entry is locked
/// (`menuLock`) until a `MenuLevelSelect` is next created, so two taps in
/// one frame launch one level.
///
/// `MainMenuSetter` writes the launch value (`AnimationEventLauncher::
/// launchValue`) that says how the main menu opens next.

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "game/mechanisms/animation_event_launcher.hpp"
#include "toolkit/flow/load_scene.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class MenuLevelSelect : public engine::MonoBehaviour {
 public:
  static inline bool menuLock = false;

  std::string levelToSelect;
  engine::Handle<Tools::LoadScene> sceneLoader;
  std::vector<Tools::Selector> onLaunch;

  void Select();

  void Awake() override;

  static void Describe(engine::Fields<MenuLevelSelect>& f);
};

class MainMenuSetter : public engine::MonoBehaviour {
 public:
  using CameraValue = TumboKruffel::CameraValue;

  CameraValue camera = CameraValue::Default;

  void SetMainMenuValue();
  void SetDirectMainMenuValue(CameraValue newValue);

  static void Describe(engine::Fields<MainMenuSetter>& f);
};

}  // namespace Oskavel::TumboKruffel
