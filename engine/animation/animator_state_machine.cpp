/*
 * Runs an animator controller's layers as playback state, each layer holding a current state with
 * its time and, while a transition runs, a target with its own time. The constructor fills the
 * layers, and `Step` then moves them forward, recording the stretches of time it played and using
 * `Holds` to decide whether a transition may start. `Play` jumps a layer straight to a state and
 * drops its transition. The query methods turn the same per-layer record into infos through `Info`
 * and leave it unchanged. In a layer, `next` and `transition` are set and cleared together, which
 * the queries rely on when they read the transition's duration.
 */
#include "engine/animation/animator_state_machine.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// The argument may be either form, "Layer.State" or just "State", because its hash is compared
// with both stored hashes.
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
      // A default state name that is not found falls back to the layer's first state. A layer
      // without states keeps state −1 but is still counted, so running layers and controller
      // layers share the same indices.
      const int chosen = controller->FindState(static_cast<int>(l), layer.defaultState);
      running.state = chosen >= 0 ? chosen : 0;
    }
    // Layer 0 goes into `_first` and layer n into `_more[n - 1]`, the mapping `At` reads back.
    if (_layerCount++ == 0) {
      _first = running;
    } else {
      _more.push_back(running);
    }
  }
}

namespace {

// Passes of the state done at `time`. With length 2 and time 5, a looping state gives 2.5 and any
// other gives 1. A state without length counts as finished, which also avoids dividing by zero.
float Normalized(const AnimatorState& state, float time) {
  if (state.length <= 0) return 1;
  const float passes = time / state.length;
  return state.loop ? passes : std::min(passes, 1.0f);
}

}  // namespace

bool AnimatorStateMachine::Holds(const AnimatorTransition& t, const Layer& layer, int layerIndex,
                                 const ReadParameter& read) const {
  const AnimatorController& c = *_controller.Get();
  const AnimatorState& state =
      c.layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(layer.state)];
  // The exit time is compared with passes since the state started, not with the position inside
  // the current pass. A looping state at 1.25 passes has therefore reached an exit time of 0.75.
  if (t.hasExitTime && Normalized(state, layer.time) < t.exitTime) return false;
  // With neither an exit time nor conditions, nothing could trigger the transition, so it does not
  // fire.
  if (!t.hasExitTime && t.conditions.empty()) return false;
  for (const AnimatorCondition& condition : t.conditions) {
    const int index = c.FindParameter(condition.parameter);
    // An unknown parameter fails the whole transition. `Step` depends on this when it indexes the
    // parameter list for a fired transition without checking again.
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
  for (size_t l = 0; l < static_cast<size_t>(_layerCount); ++l) {
    Layer& layer = At(static_cast<int>(l));
    // Reset before the early exits, so a layer without states reports nothing played instead of
    // keeping an old count.
    layer.playedCount = 0;
    if (layer.state < 0) continue;
    const AnimatorLayer& data = c->layers[l];
    const float from = layer.time;
    layer.time += dt * data.states[static_cast<size_t>(layer.state)].speed;
    // The stretch is recorded before any switch below, so it belongs to the state that was current
    // during this step. `fresh` is handed over once and then cleared, which marks just the first
    // stretch after a start.
    layer.played[layer.playedCount++] = {layer.state, from, layer.time, layer.fresh};
    layer.fresh = false;
    if (layer.next >= 0) {
      const float nextFrom = layer.nextTime;
      layer.nextTime += dt * data.states[static_cast<size_t>(layer.next)].speed;
      layer.played[layer.playedCount++] = {layer.next, nextFrom, layer.nextTime, layer.nextFresh};
      layer.nextFresh = false;
      layer.elapsed += dt;
      // With duration 0.25 and steps of 0.1, `elapsed` reaches about 0.3 on the third step and the
      // target takes over there. Its start was already reported through `nextFresh`, so `fresh`
      // stays false and the start is not reported twice.
      if (layer.elapsed >= layer.transition->duration) {
        layer.state = layer.next;
        layer.time = layer.nextTime;
        layer.next = -1;
        layer.transition = nullptr;
      }
      // A layer that was in transition at the start of the step tries no new one, even if the
      // transition has just ended.
      continue;
    }
    if (data.transitions.empty()) continue;
    const AnimatorTransition* fired = nullptr;
    for (int pass = 0; pass < 2 && fired == nullptr; ++pass) {
      for (const AnimatorTransition& t : data.transitions) {
        const bool any = t.from == "Any";
        // Pass 0 looks at "Any" transitions alone, pass 1 at those leaving the current state. A
        // `from` name that matches no state gives a negative index and so cannot equal the current
        // state, which is at least 0 here.
        if (pass == 0 ? !any : (any || c->FindState(static_cast<int>(l), t.from) != layer.state)) continue;
        if (Holds(t, layer, static_cast<int>(l), read)) {
          fired = &t;
          break;
        }
      }
    }
    if (fired == nullptr) continue;
    // Triggers are consumed after a transition has been chosen, so candidates that failed halfway
    // through their conditions use up nothing.
    for (const AnimatorCondition& condition : fired->conditions) {
      const int index = c->FindParameter(condition.parameter);
      if (c->parameters[static_cast<size_t>(index)].type == AnimatorControllerParameterType::Trigger)
        consume(index);
    }
    const int target = c->FindState(static_cast<int>(l), fired->to);
    if (fired->duration > 0) {
      layer.next = target;
      layer.nextTime = 0;
      layer.nextFresh = true;
      layer.elapsed = 0;
      // Points into the controller's own transition list, so that list must stay in place while
      // the transition runs. Only durations above 0 get here, which lets progress be computed as
      // elapsed / duration.
      layer.transition = fired;
    } else {
      // The rest of this step's dt is not passed on: the new state's first stretch starts at 0 in
      // the next step.
      layer.state = target;
      layer.time = 0;
      layer.fresh = true;
    }
  }
}

AnimatorStateInfo AnimatorStateMachine::Info(int layerIndex, int state, float time) const {
  AnimatorStateInfo info;
  const AnimatorController* c = _controller.Get();
  if (c == nullptr || state < 0) return info;
  const AnimatorLayer& data = c->layers[static_cast<size_t>(layerIndex)];
  const AnimatorState& s = data.states[static_cast<size_t>(state)];
  info.fullPathHash = AnimatorStringToHash(data.name + "." + s.name);
  info.shortNameHash = AnimatorStringToHash(s.name);
  info.normalizedTime = Normalized(s, time);
  // Speed scales the seconds of one pass and its sign is ignored: length 2 at speed −0.5 gives 4.
  // At speed 0 the unscaled length is reported instead of dividing by zero.
  info.length = s.speed != 0 ? s.length / std::abs(s.speed) : s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  return info;
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const Layer& running = At(layer);
  return Info(layer, running.state, running.time);
}

AnimatorStateInfo AnimatorStateMachine::GetNextStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const Layer& running = At(layer);
  return Info(layer, running.next, running.nextTime);
}

bool AnimatorStateMachine::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && At(layer).next >= 0;
}

AnimatorTransitionInfo AnimatorStateMachine::GetTransitionInfo(int layer) const {
  // Besides running layers without a transition, this turns away indices out of range, so the
  // transition pointer read below is set.
  if (!IsInTransition(layer)) return {};
  const Layer& running = At(layer);
  const float duration = running.transition->duration;
  return {.duration = duration,
          .normalizedTime = std::min(running.elapsed / duration, 1.0f),
          .anyState = running.transition->from == "Any"};
}

// Accepts either hash form and returns the first matching state in list order, or −1 for no match,
// no controller or a layer out of range.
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
  // If the search found no layer, `target` is still −1 and the lookup returns −1, so the method
  // leaves before changing anything.
  const int state = StateWithHash(target, stateHash);
  if (state < 0) return false;
  Layer& running = At(target);
  running.state = state;
  running.fresh = true;
  // `elapsed` and `nextTime` may keep old values, since they are read while `next` is set and are
  // reset when a timed transition starts.
  running.next = -1;
  running.transition = nullptr;
  // Turns passes into state time: 0.5 in a state of length 2 starts at 1. The value is not clamped
  // or wrapped here.
  running.time =
      normalizedTime * c->layers[static_cast<size_t>(target)].states[static_cast<size_t>(state)].length;
  return true;
}

}  // namespace engine
