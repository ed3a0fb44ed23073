#pragma once
/// The game-state database: the states (a GUID table), the state the game
/// starts in and, per component type, the states in which components of
/// that type are active. The default asset is the one used.

#include <string>
#include <vector>

#include "toolkit/core/guids.hpp"
#include "toolkit/core/scriptable_override.hpp"

namespace Oskavel::Tools {

class GameStatesDatabase : public ScriptableOverride<GameStatesDatabase> {
 public:
  struct TypeStates {
    /// A component type's full name: its registered dotted name
    /// ("Oskavel.Tools.CameraManned").
    std::string type;
    /// State ids.
    std::vector<std::string> ids;

    static void Describe(engine::Fields<TypeStates>& f) {
      f.Add("type", &TypeStates::type).Add("ids", &TypeStates::ids);
    }
  };

  GUIDs states;
  /// State ids in the order of a numbered list of states.
  std::vector<std::string> enumCorresp;
  std::vector<TypeStates> typeData;
  /// Id of the state the game starts in.
  std::string defaultState;

  void Init() override {}
  [[nodiscard]] const std::vector<std::string>& GetIds() { return states.GetIds(); }
  [[nodiscard]] const std::vector<std::string>& GetNames() { return states.GetNames(); }
  /// The ids of the first entry for `typeName`; null when none lists it.
  [[nodiscard]] const std::vector<std::string>* GetStatesOf(const std::string& typeName) const;

  static void Describe(engine::Fields<GameStatesDatabase>& f) {
    f.Inherit<ScriptableOverride<GameStatesDatabase>>();
    f.Add("states", &GameStatesDatabase::states).Add("enumCorresp", &GameStatesDatabase::enumCorresp);
    f.Add("typeData", &GameStatesDatabase::typeData).Add("defaultState", &GameStatesDatabase::defaultState);
  }

 protected:
  /// Position of `id` in `enumCorresp`, or −1.
  [[nodiscard]] int EnumCorresp(const std::string& id) const;
};

}  // namespace Oskavel::Tools
