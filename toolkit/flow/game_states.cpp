/*
 * Keeps one list of component handles per state id and switches the components on or off when the
 * current state changes. A `StateAble` enters through `Start`, which looks up the ids of its type
 * in the default database and hands them to `Register`; `OnDestroy` takes it out again by the same
 * lookup. `Register` ends in `RefreshState`, so a component that starts late is matched to the
 * state already running. `ChangeState` walks the old list and then the new one through `Pass`.
 */
#include "toolkit/flow/game_states.hpp"

#include "engine/core/log.hpp"
#include "toolkit/flow/state_able.hpp"

namespace Oskavel::Tools {

TUMBO_DATA_ASSET(GameStatesDatabase, "Oskavel.Tools.GameStatesDatabase");

const std::vector<std::string>* GameStatesDatabase::GetStatesOf(const std::string& typeName) const {
  for (const TypeStates& entry : typeData) {
    if (entry.type == typeName) return &entry.ids;
  }
  return nullptr;
}

int GameStatesDatabase::EnumCorresp(const std::string& id) const {
  for (size_t i = 0; i < enumCorresp.size(); ++i) {
    if (enumCorresp[i] == id) return static_cast<int>(i);
  }
  return -1;
}

// No state callback runs for the starting state: the lists begin empty, and each component is
// matched to it when it registers. The lists made here are the only ones, so an id without one
// counts as unknown from then on.
void GameStates::Init() {
  GameStatesDatabase* data = GameStatesDatabase::GetDefaultData();
  _gameStateData = data;
  if (data == nullptr) return;
  _currentState = data->defaultState;
  for (const std::string& id : data->GetIds()) _objects.emplace_back(id, List{});
}

GameStates::List* GameStates::Find(const std::string& state) {
  for (auto& [id, list] : _objects) {
    if (id == state) return &list;
  }
  return nullptr;
}

// Walks by index, since a call that adds or removes entries would invalidate iterators. The size
// is read again each turn, so a component appended during the pass is still reached by it.
template <class Call>
void GameStates::Pass(const std::string& state, Call call) {
  // Calls may register, unregister or destroy components: re-read the list.
  for (size_t i = 0;;) {
    List* list = Find(state);
    if (list == nullptr || i >= list->size()) return;
    StateAble* obj = (*list)[i].Get();
    if (obj == nullptr || obj->IsDestroying() || obj->gameObject().IsDestroying()) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      // `i` stays put because the erase moved the next handle into its place: with [dead, b] and
      // `i` at 0, b is now at 0.
      continue;
    }
    call(*obj);
    ++i;
  }
}

void GameStates::ChangeState(const std::string& newState) {
  if (newState == _currentState || !_gameStateData) return;
  if (Find(newState) == nullptr) {
    engine::Log::Error("Unknown game state " + newState);
    return;
  }
  Pass(_currentState, [&](StateAble& obj) { obj.OnStateDisable(newState); });
  // Copied because the next line overwrites the id that the enable calls receive.
  const std::string oldState = _currentState;
  _currentState = newState;
  Pass(_currentState, [&](StateAble& obj) { obj.OnStateEnable(oldState); });
}

void GameStates::RefreshState(StateAble* obj) {
  GameStatesDatabase* data = _gameStateData.Get();
  if (data == nullptr || obj == nullptr) return;
  const std::string& typeName = obj->TypeName();
  for (const GameStatesDatabase::TypeStates& entry : data->typeData) {
    if (entry.type != typeName) continue;
    for (const std::string& id : entry.ids) {
      if (id == _currentState) {
        // No change of state took place, so the argument is the current id, not an earlier one.
        obj->OnStateEnable(id);
        return;
      }
    }
  }
  obj->OnStateDisable(_currentState);
}

void GameStates::Register(StateAble* obj, const std::vector<std::string>* states) {
  if (obj == nullptr || states == nullptr) return;
  const engine::Handle<StateAble> handle(obj);
  for (const std::string& id : *states) {
    List* list = Find(id);
    if (list == nullptr) continue;
    bool present = false;
    for (const auto& h : *list) present = present || h == handle;
    // The check also covers an id repeated in `states`: {A, A} adds the component to A once.
    if (!present) list->push_back(handle);
  }
  RefreshState(obj);
}

void GameStates::Unregister(StateAble* obj, const std::vector<std::string>* states) {
  if (obj == nullptr || states == nullptr) return;
  const engine::Handle<StateAble> handle(obj);
  for (const std::string& id : *states) {
    List* list = Find(id);
    if (list == nullptr) continue;
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (*it == handle) {
        list->erase(it);
        // One removal per list is enough, since `Register` adds a handle only once; the erase also
        // invalidated `it`.
        break;
      }
    }
  }
}

std::vector<StateAble*> GameStates::ObjectsOf(const std::string& state) const {
  std::vector<StateAble*> out;
  for (const auto& [id, list] : _objects) {
    if (id != state) continue;
    for (const auto& h : list) {
      if (StateAble* s = h.Get()) out.push_back(s);
    }
  }
  return out;
}

const std::vector<std::string>* StateAble::GetStates() const {
  static const std::vector<std::string> kNone;
  GameStatesDatabase* data = GameStates::Instance()->gameStateData();
  return data == nullptr ? &kNone : data->GetStatesOf(TypeName());
}

void StateAble::OnStateDisable(const std::string& /*newState*/) { SetEnabled(false); }

void StateAble::OnStateEnable(const std::string& /*oldState*/) { SetEnabled(true); }

void StateAble::Start() { GameStates::Instance()->Register(this, GetStates()); }

void StateAble::OnDestroy() {
  if (GameStates* states = GameStates::Instance()) states->Unregister(this, GetStates());
}

}  // namespace Oskavel::Tools
