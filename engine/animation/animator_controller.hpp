#pragma once
/// Animator state machines as data: a data asset under the resources
/// (engine/content/resources.hpp) that animators reference by path
/// ("asset:resources/Animators/Door").
///
///     {"type": "AnimatorController",
///      "parameters": [{"name": "Open", "type": "Trigger"},
///                     {"name": "Speed", "type": "Float", "defaultFloat": 1}],
///      "layers": [{"name": "Base Layer", "defaultState": "Closed",
///        "states": [{"name": "Closed", "length": 1, "loop": true},
///                   {"name": "Opening", "motion": "asset:clips/DoorOpening", "speed": 2}],
///        "transitions": [{"from": "Closed", "to": "Opening", "duration": 0.25,
///                         "conditions": [{"mode": "If", "parameter": "Open"}]},
///                        {"from": "Opening", "to": "Closed", "hasExitTime": true, "exitTime": 1}]}]}
///
/// Parameters keep the file's order; their types use the engine's numbering
/// (Float 1, Int 3, Bool 4, Trigger 9) and may be written by name. A state's
/// full path is "<layer>.<state>" and its hash `AnimatorStringToHash` of that
/// text; the short hash is that of the state's name. A transition whose
/// "from" is "Any" leaves any state. Names that a layer does not have (a
/// default state, a transition end, a condition's parameter) stop the load
/// with an error that names the file and the place, as does a negative
/// transition duration. States that play a clip ("motion") take its length
/// and loop flag.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/content/scriptable_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

/// The engine's parameter type numbering.
enum class AnimatorControllerParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

template <>
struct EnumNames<AnimatorControllerParameterType> {
  using T = AnimatorControllerParameterType;
  static constexpr std::pair<T, const char*> values[] = {
      {T::Float, "Float"}, {T::Int, "Int"}, {T::Bool, "Bool"}, {T::Trigger, "Trigger"}};
};

/// The hash of a state name or full path (CRC-32 of the text, as a signed int).
[[nodiscard]] int AnimatorStringToHash(std::string_view text);

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;

  static void Describe(Fields<AnimatorControllerParameter>& f) {
    f.Add("name", &AnimatorControllerParameter::name).Add("type", &AnimatorControllerParameter::type);
    f.Add("defaultFloat", &AnimatorControllerParameter::defaultFloat);
    f.Add("defaultInt", &AnimatorControllerParameter::defaultInt);
    f.Add("defaultBool", &AnimatorControllerParameter::defaultBool);
  }
};

/// How a condition compares its parameter: If/IfNot test a bool or a
/// trigger; Greater/Less a float or int; Equals/NotEqual an int.
enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

template <>
struct EnumNames<AnimatorConditionMode> {
  using M = AnimatorConditionMode;
  static constexpr std::pair<M, const char*> values[] = {{M::If, "If"},           {M::IfNot, "IfNot"},
                                                         {M::Greater, "Greater"}, {M::Less, "Less"},
                                                         {M::Equals, "Equals"},   {M::NotEqual, "NotEqual"}};
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;

  static void Describe(Fields<AnimatorCondition>& f) {
    f.Add("mode", &AnimatorCondition::mode).Add("parameter", &AnimatorCondition::parameter);
    f.Add("threshold", &AnimatorCondition::threshold);
  }
};

struct AnimatorState {
  std::string name;
  /// The clip the state plays ("asset:clips/Name"); none for a state that
  /// only keeps time.
  Handle<AnimationClip> motion{};
  /// Seconds of one pass at speed 1; a state of length 0 counts as
  /// finished at once (normalised time 1). A state with a clip takes the
  /// clip's length.
  float length = 1;
  float speed = 1;
  /// Looping states keep counting past 1 (normalised time 2.5 is the middle
  /// of the third pass); others stop at 1. A state with a clip takes the
  /// clip's loop flag.
  bool loop = false;

  static void Describe(Fields<AnimatorState>& f) {
    f.Add("name", &AnimatorState::name).Add("motion", &AnimatorState::motion);
    f.Add("length", &AnimatorState::length);
    f.Add("speed", &AnimatorState::speed).Add("loop", &AnimatorState::loop);
  }
};

struct AnimatorTransition {
  /// A state's name, or "Any".
  std::string from;
  std::string to;
  /// Also waits for the source state's normalised time to reach `exitTime`.
  bool hasExitTime = false;
  float exitTime = 1;
  /// Seconds the blend from the source state into the target lasts; 0
  /// switches at once.
  float duration = 0;
  /// All must hold; a transition without conditions needs an exit time.
  std::vector<AnimatorCondition> conditions;

  static void Describe(Fields<AnimatorTransition>& f) {
    f.Add("from", &AnimatorTransition::from).Add("to", &AnimatorTransition::to);
    f.Add("hasExitTime", &AnimatorTransition::hasExitTime).Add("exitTime", &AnimatorTransition::exitTime);
    f.Add("duration", &AnimatorTransition::duration);
    f.Add("conditions", &AnimatorTransition::conditions);
  }
};

struct AnimatorLayer {
  std::string name = "Base Layer";
  /// The state the layer starts in; "" for the first state.
  std::string defaultState;
  std::vector<AnimatorState> states;
  /// Tried in file order, "Any" transitions before the current state's.
  std::vector<AnimatorTransition> transitions;

  static void Describe(Fields<AnimatorLayer>& f) {
    f.Add("name", &AnimatorLayer::name).Add("defaultState", &AnimatorLayer::defaultState);
    f.Add("states", &AnimatorLayer::states).Add("transitions", &AnimatorLayer::transitions);
  }
};

class AnimatorController : public ScriptableObject {
 public:
  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// Index of the state called `name` in layer `layer`, or −1.
  [[nodiscard]] int FindState(int layer, std::string_view name) const;
  /// Index of the parameter called `name`, or −1.
  [[nodiscard]] int FindParameter(std::string_view name) const;
  /// Checks that every name the layers use exists.
  void OnLoad(LoadContext& ctx) override;

  static void Describe(Fields<AnimatorController>& f) {
    f.Add("parameters", &AnimatorController::parameters).Add("layers", &AnimatorController::layers);
  }
};

}  // namespace engine
