#include "engine/animation/animator_state_machine.hpp"

#include <algorithm>

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int hash = AnimatorStringToHash(name);
  return hash == fullPathHash || hash == shortNameHash;
}

AnimatorStateMachine::AnimatorStateMachine(const AnimatorController* controller)
    : _controller(const_cast<AnimatorController*>(controller)) {
  if (controller == nullptr) return;
  for (size_t l = 0; l < controller->layers.size(); ++l) {
    const AnimatorLayer& layer = controller->layers[l];
    Layer running;
    if (!layer.states.empty()) {
      const int chosen = controller->FindState(static_cast<int>(l), layer.defaultState);
      running.state = chosen >= 0 ? chosen : 0;
    }
    _layers.push_back(running);
  }
}

float AnimatorStateMachine::NormalizedTime(int layerIndex, const Layer& layer) const {
  const AnimatorController* c = _controller.Get();
  if (c == nullptr || layer.state < 0) return 0;
  const AnimatorState& state =
      c->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(layer.state)];
  if (state.length <= 0) return 1;
  const float passes = layer.time / state.length;
  return state.loop ? passes : std::min(passes, 1.0f);
}

bool AnimatorStateMachine::Holds(const AnimatorTransition& t, const Layer& layer, int layerIndex,
                                 const ReadParameter& read) const {
  const AnimatorController& c = *_controller.Get();
  if (t.hasExitTime && NormalizedTime(layerIndex, layer) < t.exitTime) return false;
  if (!t.hasExitTime && t.conditions.empty()) return false;
  for (const AnimatorCondition& condition : t.conditions) {
    const int index = c.FindParameter(condition.parameter);
    if (index < 0) return false;
    const float v = read(index);
    bool ok = false;
    switch (condition.mode) {
      case AnimatorConditionMode::If:
        ok = v != 0;
        break;
      case AnimatorConditionMode::IfNot:
        ok = v == 0;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > condition.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < condition.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = v == condition.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = v != condition.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void AnimatorStateMachine::Step(float dt, const ReadParameter& read, const ConsumeTrigger& consume) {
  const AnimatorController* c = _controller.Get();
  if (c == nullptr) return;
  for (size_t l = 0; l < _layers.size(); ++l) {
    Layer& layer = _layers[l];
    if (layer.state < 0) continue;
    const AnimatorLayer& data = c->layers[l];
    layer.time += dt * data.states[static_cast<size_t>(layer.state)].speed;
    const AnimatorTransition* fired = nullptr;
    for (int pass = 0; pass < 2 && fired == nullptr; ++pass) {
      for (const AnimatorTransition& t : data.transitions) {
        const bool any = t.from == "Any";
        if (pass == 0 ? !any : (any || c->FindState(static_cast<int>(l), t.from) != layer.state)) continue;
        if (Holds(t, layer, static_cast<int>(l), read)) {
          fired = &t;
          break;
        }
      }
    }
    if (fired == nullptr) continue;
    for (const AnimatorCondition& condition : fired->conditions) {
      const int index = c->FindParameter(condition.parameter);
      if (c->parameters[static_cast<size_t>(index)].type == AnimatorControllerParameterType::Trigger)
        consume(index);
    }
    layer.state = c->FindState(static_cast<int>(l), fired->to);
    layer.time = 0;
  }
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  const AnimatorController* c = _controller.Get();
  if (c == nullptr || layer < 0 || layer >= layerCount()) return info;
  const Layer& running = _layers[static_cast<size_t>(layer)];
  if (running.state < 0) return info;
  const AnimatorLayer& data = c->layers[static_cast<size_t>(layer)];
  const AnimatorState& state = data.states[static_cast<size_t>(running.state)];
  info.fullPathHash = AnimatorStringToHash(data.name + "." + state.name);
  info.shortNameHash = AnimatorStringToHash(state.name);
  info.normalizedTime = NormalizedTime(layer, running);
  info.length = state.speed != 0 ? state.length / std::abs(state.speed) : state.length;
  info.speed = state.speed;
  info.loop = state.loop;
  return info;
}

int AnimatorStateMachine::StateWithHash(int layer, int hash) const {
  const AnimatorController* c = _controller.Get();
  if (c == nullptr || layer < 0 || layer >= layerCount()) return -1;
  const AnimatorLayer& data = c->layers[static_cast<size_t>(layer)];
  for (size_t i = 0; i < data.states.size(); ++i) {
    if (AnimatorStringToHash(data.name + "." + data.states[i].name) == hash ||
        AnimatorStringToHash(data.states[i].name) == hash) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool AnimatorStateMachine::HasState(int layer, int stateHash) const {
  return StateWithHash(layer, stateHash) >= 0;
}

bool AnimatorStateMachine::Play(int stateHash, int layer, float normalizedTime) {
  const AnimatorController* c = _controller.Get();
  if (c == nullptr) return false;
  int target = layer;
  if (target < 0) {
    for (int l = 0; l < layerCount() && target < 0; ++l) {
      if (HasState(l, stateHash)) target = l;
    }
  }
  const int state = StateWithHash(target, stateHash);
  if (state < 0) return false;
  Layer& running = _layers[static_cast<size_t>(target)];
  running.state = state;
  running.time =
      normalizedTime * c->layers[static_cast<size_t>(target)].states[static_cast<size_t>(state)].length;
  return true;
}

}  // namespace engine
