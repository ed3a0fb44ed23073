#pragma once
/// `Animator`: named parameters and, when it has a controller, the state
/// machine they drive (animator_state_machine.hpp).
///
/// Parameters: with a controller they are the controller's, in its order,
/// starting at their defaults; without one, the animator keeps every
/// parameter set on it, in first-set order, typed by the setter. With a
/// controller, setting or reading a parameter it lacks (or of another type)
/// does nothing, reads 0/false, and logs one error per animator and name.
/// `SetInteger` on a float parameter (and `SetFloat` on an int one) converts,
/// as `GetFloat`/`GetInteger` do; `GetBool` of a trigger says whether it is
/// set. A set trigger stays set until a transition consumes it or
/// `ResetTrigger` clears it.
///
/// Timing: in `Update` (the world's update phase, among the other
/// components' updates in their order), while the animator is enabled and
/// its object active: the state machine steps by frame time × `speed`; then
/// the pose of the states' clips is written (clip_binding.hpp), layer by
/// layer, a later layer's clips overriding what they animate; then the clip
/// events that the step moved over fire (animation_clip.hpp), layer by
/// layer, the current state's before a transition target's. While a
/// transition runs, the source and the target clips both play and fire
/// their events, and the pose is the two blended by the target's weight
/// (elapsed / duration): positions, Euler angles, scales and material values
/// in a straight line, flags switching to the target's at half way. A
/// channel that only one of the two clips animates blends with what the
/// other leaves there (its rest value, or a lower layer's).
///
/// Binding: the machine and the clip bindings are made once the fields are
/// set (when a scene file or a copy set them, else when it wakes), so the
/// other components of its object can use it as they wake. A clip that
/// names a path, property or operation that does not exist fails the scene
/// or template load with an error naming the clip file, the pointer and the
/// object (logged instead when the animator is made by code). `Rebind`
/// makes everything again (parameters back to their defaults, layers in
/// their default states, rest values read anew).

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/animation/animator_state_machine.hpp"
#include "engine/animation/clip_binding.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/operations.hpp"

namespace engine {

class Animator : public Component {
 public:
  /// The state machine; none for a parameter-only animator.
  Handle<AnimatorController> controller;
  /// Multiplies the frame time the state machine advances by.
  float speed = 1;

  /// The parameters with their types, in order.
  [[nodiscard]] const std::vector<AnimatorControllerParameter>& parameters() const { return _parameters; }
  [[nodiscard]] int parameterCount() const { return static_cast<int>(_parameters.size()); }

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  [[nodiscard]] int GetInteger(std::string_view name) const;
  [[nodiscard]] bool GetBool(std::string_view name) const;

  [[nodiscard]] int layerCount() const { return _machine.layerCount(); }
  /// The current state of `layer` (a default info when there is none);
  /// while a transition runs, its source.
  [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const {
    return _machine.GetCurrentStateInfo(layer);
  }
  /// The target of the transition `layer` is in (a default info when none).
  [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const {
    return _machine.GetNextStateInfo(layer);
  }
  [[nodiscard]] bool IsInTransition(int layer) const { return _machine.IsInTransition(layer); }
  [[nodiscard]] AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const {
    return _machine.GetTransitionInfo(layer);
  }
  /// Restarts the state with this full path or short name hash at
  /// `normalizedTime`, in `layer` or (−1) the first layer that has it. A hash
  /// no layer has changes nothing and logs one error.
  void Play(int stateHash, int layer = -1, float normalizedTime = 0);
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
  [[nodiscard]] bool HasState(int layer, int stateHash) const { return _machine.HasState(layer, stateHash); }
  void Rebind();

  void OnValidate() override { Rebind(); }
  void Awake() override {
    if (!_bound) Rebind();
  }
  void Update() override;

  static void Describe(Fields<Animator>& f) {
    f.Add("controller", &Animator::controller).Add("speed", &Animator::speed);
    f.Operation<&Animator::SetTrigger>("SetTrigger")
        .Operation<&Animator::SetBool>("SetBool")
        .Operation<&Animator::SetInteger>("SetInteger")
        .Operation<&Animator::SetFloat>("SetFloat");
  }

 private:
  struct Value {
    float number = 0;  // floats, ints, bools and triggers alike
  };
  /// The index of `name`, adding it with `type` when there is no controller;
  /// −1 (after one logged error) when it is missing or of another kind.
  int Find(std::string_view name, AnimatorControllerParameterType type, bool forWrite);
  [[nodiscard]] int FindForRead(std::string_view name) const;

  /// The binding's clip of a layer's state.
  [[nodiscard]] int ClipOf(int layer, int state) const;
  void WritePose();

  // What each update reads first, side by side.
  AnimatorStateMachine _machine;
  ClipBinding _binding;
  std::vector<AnimatorControllerParameter> _parameters;
  std::vector<Value> _values;
  const AnimatorStateMachine::ReadParameter _read = [this](int i) {
    return _values[static_cast<size_t>(i)].number;
  };
  const AnimatorStateMachine::ConsumeTrigger _consume = [this](int i) {
    _values[static_cast<size_t>(i)].number = 0;
  };
  ClipBinding::Pose _pose, _from, _to;
  bool _bound = false;
};

}  // namespace engine
