/*
 * Turns content settings into a scene load by one of two routes. Load either hands names and delay
 * to the curtain, or sets _timer and leaves Countdown with the routine runner, to be called until
 * it returns false. OnDestroy raises _abortLoading, which Countdown checks before it loads.
 */
#include "toolkit/flow/load_scene.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/flow/transition.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(LoadScene, "Oskavel.Tools.LoadScene");

void LoadScene::Describe(engine::Fields<LoadScene>& f) {
  f.Add("sceneToLoad", &LoadScene::sceneToLoad)
      .Add("secondaryToLoad", &LoadScene::secondaryToLoad)
      .Add("loadOnAwake", &LoadScene::loadOnAwake)
      .Add("useTransition", &LoadScene::useTransition)
      .Add("transitionSelect", &LoadScene::transitionSelect)
      .Add("delay", &LoadScene::delay);
  f.Operation<&LoadScene::Load>("Load").Operation<&LoadScene::Play>("Play");
}

void LoadScene::Awake() {
  if (loadOnAwake) Load();
}

void LoadScene::OnDestroy() { _abortLoading = true; }

std::vector<std::string> LoadScene::GetScenesToLoad() const {
  // The main scene has to be first, because the curtain loads the first name in single mode and
  // the rest additively.
  std::vector<std::string> names{sceneToLoad};
  for (const std::string& name : secondaryToLoad) {
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

void LoadScene::Load() {
  if (useTransition) {
    Transition* transition = Transition::Instance();
    if (transition == nullptr) return;
    transition->SetTransition(transitionSelect);
    if (!secondaryToLoad.empty()) {
      transition->LoadSceneByName_Transition(GetScenesToLoad(), {}, delay);
    } else {
      transition->LoadSceneByName_Transition(sceneToLoad, {}, delay);
    }
    return;
  }
  _timer = delay;
  // Removed without a call once this component is gone.
  const CoroutineHolder::RequestedBy requester(this);
  CoroutineHolder::HoldPoolable(Poolable::Of<&LoadScene::Countdown>(this));
}

bool LoadScene::Countdown() {
  // Time is taken off before the test, so a delay of 1 with frames of 0.4 seconds goes 0.6, 0.2,
  // -0.2 and loads on the third call; a delay of 0 loads on the first.
  _timer -= engine::Time::deltaTime();
  if (_abortLoading) return false;
  if (_timer > 0) return true;
  engine::SceneManager::LoadScene(sceneToLoad);
  return false;
}

void LoadScene::Play() { engine::SceneManager::LoadScene(sceneToLoad); }

}  // namespace Oskavel::Tools
