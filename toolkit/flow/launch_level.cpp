/*
 * Passes two kinds of scene change on to the engine: by name through the curtain, or by build
 * index directly. Neither component keeps run-time state.
 */
#include "toolkit/flow/launch_level.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_manager.hpp"
#include "toolkit/flow/transition.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(LaunchLevel, "Oskavel.TumboKruffel.LaunchLevel");

void LaunchLevel::Describe(engine::Fields<LaunchLevel>& f) {
  f.Add("scene", &LaunchLevel::scene);
  f.Operation<&LaunchLevel::LoadLevelWithTransition>("LoadLevelWithTransition");
}

void LaunchLevel::LoadLevelWithTransition() {
  engine::Log::Info("load level");
  // Without a curtain the log line is all that happens. The empty condition and the 0 ask for no
  // extra wait behind the curtain and no pre-delay.
  if (Tools::Transition* transition = Tools::Transition::Instance()) {
    transition->LoadSceneByName_Transition(scene, {}, 0);
  }
}

}  // namespace Oskavel::TumboKruffel

TUMBO_COMPONENT(ReloadScene, "ReloadScene");

void ReloadScene::Describe(engine::Fields<ReloadScene>& f) {
  f.Operation<&ReloadScene::reload>("reload").Operation<&ReloadScene::Launch>("Launch");
}

void ReloadScene::reload() { engine::SceneManager::LoadScene(1); }

void ReloadScene::Launch() { engine::SceneManager::LoadScene(1); }
