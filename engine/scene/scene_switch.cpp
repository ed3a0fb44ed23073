/*
 * Forwards scene loads from content to the world's SceneDirector: Describe binds each method to an
 * operation name, and a call through that name ends in the director's LoadScene.
 */
#include "engine/scene/scene_switch.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_COMPONENT(engine::SceneSwitch, "SceneSwitch");

void SceneSwitch::Describe(Fields<SceneSwitch>& f) {
  f.Operation<&SceneSwitch::LoadScene>("LoadScene")
      .Operation<&SceneSwitch::LoadSceneAdditive>("LoadSceneAdditive")
      .Operation<&SceneSwitch::ReloadActiveScene>("ReloadActiveScene");
}

void SceneSwitch::LoadScene(const std::string& name) { gameObject().world().scenes().LoadScene(name); }

void SceneSwitch::LoadSceneAdditive(const std::string& name) {
  gameObject().world().scenes().LoadScene(name, LoadSceneMode::Additive);
}

void SceneSwitch::ReloadActiveScene() {
  SceneDirector& scenes = gameObject().world().scenes();
  // Reloading goes by name through the ordinary load; with no active scene nothing happens.
  if (const Scene* active = scenes.GetActiveScene()) scenes.LoadScene(active->name);
}

}  // namespace engine
