#pragma once
/// `LaunchLevel`: one call that takes the player to `scene` behind the
/// curtain, logging "load level". `ReloadScene`: loads the scene at build
/// index 1 at once, without the curtain.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::TumboKruffel {

class LaunchLevel : public engine::MonoBehaviour {
 public:
  std::string scene;

  void LoadLevelWithTransition();
  static void Describe(engine::Fields<LaunchLevel>& f);
};

}  // namespace Oskavel::TumboKruffel

class ReloadScene : public engine::MonoBehaviour {
 public:
  void reload();
  void Launch();
  static void Describe(engine::Fields<ReloadScene>& f);
};
