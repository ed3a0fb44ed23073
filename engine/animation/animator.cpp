/*
 * Holds an animator's parameter values and, on each update, steps the state machine, writes the
 * pose and fires the clip events passed over. `_parameters` and `_values` run side by side under
 * one index, which the machine also uses to read values and clear triggers through `_read` and
 * `_consume`. Rebind fills both, makes a new machine and binds the clips; it has to run before the
 * machine or the binding can play a controller's states. Setters find their slot through Find,
 * getters through FindForRead, which adds nothing.
 */
#include "engine/animation/animator.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_COMPONENT(Animator, "Animator");

namespace {

using Type = AnimatorControllerParameterType;

// Not symmetric: a trigger may be used where a bool is wanted, but a bool never stands in for a
// trigger.
bool Compatible(Type have, Type want) {
  const bool numeric =
      (have == Type::Float || have == Type::Int) && (want == Type::Float || want == Type::Int);
  return have == want || numeric || (have == Type::Trigger && want == Type::Bool);
}

}  // namespace

void Animator::Rebind() {
  // Keeps Awake from binding a second time after OnValidate has done it.
  _bound = true;
  _parameters.clear();
  _values.clear();
  const AnimatorController* c = controller.Get();
  if (c != nullptr) {
    _parameters = c->parameters;
    for (const AnimatorControllerParameter& p : _parameters) {
      // Triggers match none of the cases below and start at 0, unset.
      Value v;
      if (p.type == Type::Float) v.number = p.defaultFloat;
      if (p.type == Type::Int) v.number = static_cast<float>(p.defaultInt);
      if (p.type == Type::Bool) v.number = p.defaultBool ? 1.0f : 0.0f;
      _values.push_back(v);
    }
  }
  _machine = AnimatorStateMachine(c);
  std::vector<const AnimationClip*> clips;
  if (c != nullptr) {
    for (const AnimatorLayer& layer : c->layers) {
      // A state without a clip still adds its null entry; ClipOf counts states, so skipping one
      // would shift every later index.
      for (const AnimatorState& state : layer.states) clips.push_back(state.motion.Get());
    }
  }
  _binding.Bind(gameObject(), clips);
}

// With layers of 3 and 2 states, state 1 of layer 1 is clip 3 + 1 = 4.
int Animator::ClipOf(int layer, int state) const {
  // Clips are bound one per state, layer after layer.
  int first = 0;
  const AnimatorController* c = _machine.controller();
  for (int l = 0; l < layer; ++l) first += static_cast<int>(c->layers[static_cast<size_t>(l)].states.size());
  return first + state;
}

void Animator::WritePose() {
  // A single layer outside a transition needs no mixing and plays its clip directly. The state
  // index serves as the clip index here because layer 0 starts at 0. During a transition it falls
  // through to the general path.
  if (_machine.layerCount() == 1) {
    const AnimatorStateMachine::Playing p = _machine.PlayingIn(0);
    if (p.state < 0) return;
    if (p.next < 0) {
      _binding.Play(p.state, p.time);
      return;
    }
  }
  _binding.Rest(_pose);
  for (int l = 0; l < _machine.layerCount(); ++l) {
    const AnimatorStateMachine::Playing p = _machine.PlayingIn(l);
    if (p.state < 0) continue;
    if (p.next < 0) {
      _binding.Sample(ClipOf(l, p.state), p.time, _pose);
      continue;
    }
    // Both sides start from the pose the lower layers left. Sampling the target over `_from`
    // instead would let the source's values show in channels the target does not animate.
    _from = _pose;
    _binding.Sample(ClipOf(l, p.state), p.time, _from);
    _to = _pose;
    _binding.Sample(ClipOf(l, p.next), p.nextTime, _to);
    _binding.Blend(_from, _to, p.weight, _pose);
  }
  _binding.Apply(_pose);
}

int Animator::FindForRead(std::string_view name) const {
  for (size_t i = 0; i < _parameters.size(); ++i) {
    if (_parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::Find(std::string_view name, Type type, bool forWrite) {
  const int index = FindForRead(name);
  if (index >= 0 && Compatible(_parameters[static_cast<size_t>(index)].type, type)) return index;
  // Without a controller the first setter fixes the type: after SetInteger, a SetFloat of 2.7 on
  // the same name stores 2. Both lists grow together so that their indices keep matching.
  if (index < 0 && forWrite && !controller.WasSet()) {
    _parameters.push_back({.name = std::string(name), .type = type});
    _values.push_back({});
    return static_cast<int>(_parameters.size()) - 1;
  }
  if (index >= 0 || controller.WasSet()) {
    const std::string text(name);
    detail::ReportOnce(
        *this, text.c_str(),
        index < 0 ? "no parameter \"" + text + "\"" : "parameter \"" + text + "\" has another type");
  }
  return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = Find(name, Type::Float, true);
  if (i < 0) return;
  const bool isInt = _parameters[static_cast<size_t>(i)].type == Type::Int;
  // Cuts towards zero: 2.7 becomes 2 and -2.7 becomes -2.
  _values[static_cast<size_t>(i)].number = isInt ? std::trunc(value) : value;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = Find(name, Type::Int, true);
  // Values are stored as floats, so whole numbers are exact up to 16777216.
  if (i >= 0) _values[static_cast<size_t>(i)].number = static_cast<float>(value);
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Find(name, Type::Bool, true);
  // Find lets a trigger pass as a bool, so the type is tested again; SetBool leaves a trigger as
  // it was.
  if (i >= 0 && _parameters[static_cast<size_t>(i)].type == Type::Bool) {
    _values[static_cast<size_t>(i)].number = value ? 1.0f : 0.0f;
  }
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Find(name, Type::Trigger, true);
  if (i >= 0) _values[static_cast<size_t>(i)].number = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Find(name, Type::Trigger, true);
  if (i >= 0) _values[static_cast<size_t>(i)].number = 0;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = FindForRead(name);
  return i >= 0 && Compatible(_parameters[static_cast<size_t>(i)].type, Type::Float)
             ? _values[static_cast<size_t>(i)].number
             : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = FindForRead(name);
  return i >= 0 && Compatible(_parameters[static_cast<size_t>(i)].type, Type::Int)
             ? static_cast<int>(_values[static_cast<size_t>(i)].number)
             : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = FindForRead(name);
  return i >= 0 && Compatible(_parameters[static_cast<size_t>(i)].type, Type::Bool) &&
         _values[static_cast<size_t>(i)].number != 0;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (!_machine.Play(stateHash, layer, normalizedTime)) {
    detail::ReportOnce(*this, "Play", "no state with hash " + std::to_string(stateHash));
  }
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  Play(AnimatorStringToHash(stateName), layer, normalizedTime);
}

void Animator::Update() {
  // Comes first so that the pose and the events below belong to the time just reached. It runs
  // even when no clips are bound, since states without clips still keep time.
  _machine.Step(Time::deltaTime() * speed, _read, _consume);
  if (_binding.empty()) return;
  WritePose();
  if (!_binding.hasEvents()) return;
  // Read afresh each time: an event may play a state or rebind.
  for (int l = 0; l < _machine.layerCount(); ++l) {
    for (size_t i = 0; i < _machine.PlayedIn(l).size(); ++i) {
      // A copy, because an event fired below may change the list it came from.
      const AnimatorStateMachine::Played played = _machine.PlayedIn(l)[i];
      _binding.FireEvents(ClipOf(l, played.state), played.from, played.to, played.started);
    }
  }
}

}  // namespace engine
