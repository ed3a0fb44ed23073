#pragma once
/// Demo wiring until touch contraptions exist: each new touch (or left
/// mouse press) fires `onTap` in order and moves the game state to the next
/// id of `states` (wrapping), logging "Tap <object>".

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "toolkit/flow/state_able.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class DemoTap : public engine::Component {
 public:
  std::vector<Tools::Selector> onTap;
  std::vector<std::string> states;

  void Update() override;
  /// The index of the next state.
  void HashState(engine::StateHasher& hash) const override;

  static void Describe(engine::Fields<DemoTap>& f) {
    f.Add("onTap", &DemoTap::onTap).Add("states", &DemoTap::states);
  }

 private:
  size_t _nextState = 0;
};

/// Logs "State on <object>" and "State off <object>" as the game states
/// switch it.
class DemoStateLight : public Tools::StateAble {
 public:
  void OnStateDisable(const std::string& newState) override;
  void OnStateEnable(const std::string& oldState) override;
};

/// Logs "Animator <object> enters <state>" when its animator's first layer
/// changes state.
class DemoAnimatorWatch : public engine::Component {
 public:
  void Update() override;

 private:
  int _state = 0;
};

}  // namespace Oskavel::TumboKruffel
