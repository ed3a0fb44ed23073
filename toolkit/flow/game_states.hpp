#pragma once
/// `GameStates`: the current game state and, per state, the components
/// registered for it. Changing the state disables the components of the old
/// state, then enables those of the new one, in registration order; a
/// component listed under both is disabled and enabled again. Destroyed
/// components (also those destroyed earlier in the same frame) are pruned
/// when a pass reaches them and get no call.
///
/// Set up once, when first read: the default `GameStatesDatabase` gives the
/// states and the starting state. Without a database everything is inert.
/// `ChangeState` to an id that is not a state of the database logs
/// "Unknown game state <id>" and changes nothing.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "toolkit/core/singleton.hpp"
#include "toolkit/flow/game_states_database.hpp"

namespace Oskavel::Tools {

class StateAble;

class GameStates : public Singleton<GameStates> {
 public:
  void ChangeState(const std::string& newState);
  /// Enables `obj` when an entry for its type lists the current state,
  /// else disables it.
  void RefreshState(StateAble* obj);
  /// Adds `obj` once to the list of each known id of `states`, then
  /// refreshes it. Null `obj` or `states` does nothing.
  void Register(StateAble* obj, const std::vector<std::string>* states);
  void Unregister(StateAble* obj, const std::vector<std::string>* states);

  [[nodiscard]] const std::string& currentState() const { return _currentState; }
  [[nodiscard]] GameStatesDatabase* gameStateData() const { return _gameStateData.Get(); }
  /// The live components registered for `state` (none for an unknown id).
  [[nodiscard]] std::vector<StateAble*> ObjectsOf(const std::string& state) const;

 protected:
  void Init() override;

 private:
  using List = std::vector<engine::Handle<StateAble>>;
  [[nodiscard]] List* Find(const std::string& state);
  template <class Call>
  void Pass(const std::string& state, Call call);

  std::string _currentState;
  std::vector<std::pair<std::string, List>> _objects;
  engine::Handle<GameStatesDatabase> _gameStateData;
};

}  // namespace Oskavel::Tools
