#pragma once
/// The interaction template registry: the object templates whose scene
/// copies selectors with `useGlobal` reach all at once, and, per template
/// name, the live scene `InteractionController`s registered under it.
///
/// A scene controller registers under its object's name, which a copy of a
/// template keeps. The table of names is rebuilt (dropping registrations)
/// only when the set of template names in `prefabs` changes: duplicate names
/// count once and empty slots not at all.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "toolkit/core/scriptable_override.hpp"

namespace Oskavel::Tools {

class InteractionController;

class InteractablePrefab : public ScriptableOverride<InteractablePrefab> {
 public:
  /// Interaction controller templates, set in the data asset.
  std::vector<engine::Handle<InteractionController>> prefabs;

  /// Rebuilds the table: one empty list per template name.
  void Init() override;
  void Register(InteractionController* controller);
  void Unregister(InteractionController* controller);
  /// The controller's object name when it is a template name, else "".
  [[nodiscard]] std::string GetName(InteractionController* controller);
  /// The live controllers registered under `name` (destroyed ones are
  /// dropped first); empty for a name that is not a template's.
  [[nodiscard]] std::vector<InteractionController*> GetTriggerInteraction(const std::string& name);
  [[nodiscard]] std::vector<std::string> GetNames();
  /// The first live template called `name`, or null.
  [[nodiscard]] InteractionController* GetPrefabInteraction(const std::string& name) const;

  static void Describe(engine::Fields<InteractablePrefab>& f);

 private:
  using List = std::vector<engine::Handle<InteractionController>>;
  [[nodiscard]] std::set<std::string> TemplateNames() const;
  void InitIfChanged();

  std::optional<std::map<std::string, List>> keyValuePairs;
};

}  // namespace Oskavel::Tools
