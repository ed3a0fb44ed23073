/*
 * Keeps a table from template name to the scene controllers registered under that name.
 * Registration and the table queries first call InitIfChanged, which builds the table on first use
 * and rebuilds it when the template names differ, so callers need no Init beforehand. Controllers
 * whose object name matches no template are ignored. The lists hold handles, so a destroyed
 * controller can leave a dead entry, which GetTriggerInteraction clears out.
 */
#include "toolkit/playback/interactable_prefab.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "toolkit/playback/interaction_controller.hpp"

namespace Oskavel::Tools {

TUMBO_DATA_ASSET(InteractablePrefab, "Oskavel.Tools.InteractablePrefab");

void InteractablePrefab::Describe(engine::Fields<InteractablePrefab>& f) {
  f.Inherit<ScriptableOverride<InteractablePrefab>>();
  f.Add("prefabs", &InteractablePrefab::prefabs);
}

std::set<std::string> InteractablePrefab::TemplateNames() const {
  std::set<std::string> names;
  for (const auto& prefab : prefabs) {
    if (const InteractionController* c = prefab.Get()) names.insert(c->gameObject().name);
  }
  return names;
}

void InteractablePrefab::Init() {
  keyValuePairs.emplace();
  // Indexing inserts an empty list for the name. The other methods look names up with find, so
  // only this line adds keys.
  for (const std::string& name : TemplateNames()) (*keyValuePairs)[name];
}

void InteractablePrefab::InitIfChanged() {
  if (!keyValuePairs) {
    Init();
    return;
  }
  const std::set<std::string> names = TemplateNames();
  // Both sides hold unique names, so equal sizes plus every key found means equal sets. With keys
  // {A, B} and templates {A, C} the sizes match at 2, but B is not found and the table is rebuilt.
  bool same = names.size() == keyValuePairs->size();
  for (auto it = keyValuePairs->begin(); same && it != keyValuePairs->end(); ++it)
    same = names.contains(it->first);
  if (!same) Init();
}

void InteractablePrefab::Register(InteractionController* controller) {
  InitIfChanged();
  if (controller == nullptr) return;
  const auto it = keyValuePairs->find(controller->gameObject().name);
  if (it == keyValuePairs->end()) return;
  const engine::Handle<InteractionController> handle(controller);
  // A controller that registers twice stays listed once, so a query does not return it twice.
  if (std::find(it->second.begin(), it->second.end(), handle) == it->second.end())
    it->second.push_back(handle);
}

void InteractablePrefab::Unregister(InteractionController* controller) {
  InitIfChanged();
  if (controller == nullptr) return;
  const auto it = keyValuePairs->find(controller->gameObject().name);
  if (it == keyValuePairs->end()) return;
  std::erase(it->second, engine::Handle<InteractionController>(controller));
}

std::string InteractablePrefab::GetName(InteractionController* controller) {
  InitIfChanged();
  if (controller == nullptr) return "";
  const std::string& name = controller->gameObject().name;
  return keyValuePairs->contains(name) ? name : "";
}

std::vector<InteractionController*> InteractablePrefab::GetTriggerInteraction(const std::string& name) {
  InitIfChanged();
  std::vector<InteractionController*> out;
  const auto it = keyValuePairs->find(name);
  if (it == keyValuePairs->end()) return out;
  // The null test must come first, as the second test goes through the handle. IsDestroying also
  // drops controllers whose handle still resolves while they are being torn down.
  std::erase_if(it->second, [](const auto& h) { return h.Get() == nullptr || h->IsDestroying(); });
  for (const auto& h : it->second) out.push_back(h.Get());
  return out;
}

std::vector<std::string> InteractablePrefab::GetNames() {
  InitIfChanged();
  std::vector<std::string> names;
  for (const auto& [name, list] : *keyValuePairs) names.push_back(name);
  return names;
}

InteractionController* InteractablePrefab::GetPrefabInteraction(const std::string& name) const {
  for (const auto& prefab : prefabs) {
    InteractionController* c = prefab.Get();
    if (c != nullptr && c->gameObject().name == name) return c;
  }
  return nullptr;
}

}  // namespace Oskavel::Tools
