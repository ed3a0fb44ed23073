/*
 * Drives a drop-down picker that can be shown and hidden, and a scene picker built on it. At start
 * the scene picker turns the build list into option texts and passes them to the shared set-up;
 * LoadLevel later has the choice checked and loads the scene with that index.
 */
#include "toolkit/shell/picker_base.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(LevelList, "Oskavel.Tools.LevelList");

void PickerBase::StartPicker(const std::vector<std::string>& names) {
  _background = GetComponent<engine::Image>();
  if (engine::Dropdown* d = dropdown.Get()) {
    d->ClearOptions();
    d->AddOptions(names);
    d->SetValueWithoutNotify(-1);
  }
  // Flips isVisible from its default true, which hides the picker.
  Switch();
}

void PickerBase::Switch() {
  Show(!isVisible);
  isVisible = !isVisible;
}

void PickerBase::Show(bool shown) {
  if (engine::Image* b = _background.Get()) b->SetEnabled(shown);
  if (engine::Dropdown* d = dropdown.Get()) d->gameObject().SetActive(shown);
  if (engine::Button* s = switchLevel.Get()) s->gameObject().SetActive(shown);
}

int PickerBase::Chosen(int count, const char* what) const {
  const engine::Dropdown* d = dropdown.Get();
  // A missing drop-down or an empty option list counts as no choice, whatever value the drop-down
  // holds.
  const int value = d != nullptr && !d->options.empty() ? d->value() : -1;
  if (value < 0 || value >= count) {
    engine::Log::Error(gameObject().name + ": no " + what + " at the picker's choice " +
                       std::to_string(value));
    return -1;
  }
  return value;
}

std::string LevelList::OptionText(const std::string& path) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is kept. "levels/intro.scene" gives
  // "intro"; a name whose only dot comes first stays whole.
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

void LevelList::Describe(engine::Fields<LevelList>& f) {
  DescribePicker(f);
  f.Operation<&LevelList::LoadLevel>("LoadLevel");
}

void LevelList::Start() {
  std::vector<std::string> names;
  // Options keep the build list's order, because LoadLevel uses the chosen index directly as the
  // scene's index.
  for (const std::string& scene : engine::World::Current()->scenes().buildList())
    names.push_back(OptionText(scene));
  StartPicker(names);
}

void LevelList::LoadLevel() {
  engine::SceneDirector& scenes = gameObject().world().scenes();
  const int index = Chosen(scenes.sceneCountInBuildSettings(), "scene");
  if (index >= 0) scenes.LoadScene(index);
}

}  // namespace Oskavel::Tools
