#pragma once
/// `SceneSwitch`: the scene manager's loads as operations that content can
/// call (a button's `onClick` in a scene file). Each asks the world's scene
/// manager for a load at the end of the frame, as `SceneManager::LoadScene`
/// does; unknown names are logged and ignored there.
///   "LoadScene" (string): loads the named scene, replacing the loaded ones.
///   "LoadSceneAdditive" (string): adds the named scene.
///   "ReloadActiveScene": loads the active scene again.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class SceneSwitch : public Component {
 public:
  static void Describe(Fields<SceneSwitch>& f);

  void LoadScene(const std::string& name);
  void LoadSceneAdditive(const std::string& name);
  void ReloadActiveScene();
};

}  // namespace engine
