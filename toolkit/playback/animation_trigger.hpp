#pragma once
/// Animator references: a scene object (`item`), the name of one of its
/// animator's parameters (`trigger`) and how to set it, at once
/// (`DataEnum_Animation`), after a delay (`DataEnum_Animation_Delayed`), after
/// a random delay (`DataEnum_Animation_RandomDelayed`), or as chosen by
/// `typeClass` (`AnimationTrigger`). The names "disable" and "enable" (any
/// case) switch the object off and on instead.
///
/// A delay waits on the routine runner (`GameActions::Timer`), which survives
/// scene loads. The pending wait holds the object and the animator as
/// handles and the parameter by value, never the reference itself: when the
/// object is gone by then (its scene ended, or it was destroyed with the
/// component holding the reference) it does nothing.

#include <string>

#include "engine/animation/animator.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/core/data_enum.hpp"

namespace Oskavel::Tools {

class DataEnum_Animation : public Property::DataEnum<engine::GameObject> {
 public:
  using Type = engine::AnimatorControllerParameterType;

  /// Run-time: `Init` has run.
  bool init = false;
  /// The animator of `item`, found by `Init`.
  engine::Handle<engine::Animator> animator;
  /// The parameter's type; `Init` takes it from the animator when the
  /// animator has the parameter, else it stays as stored.
  Type type = Type::Trigger;
  /// Switch the object on before setting the parameter.
  bool forceEnabled = true;

  /// Once per reference: finds the animator of `item` and the type of the
  /// parameter `trigger`.
  void Init();
  /// `Init`, then sets the parameter at once (a non-trigger to 0).
  virtual void Play();

  /// The apply step: on `gm` (nothing when it is missing), "disable" and
  /// "enable" switch it off or on (enabling `an` too); otherwise, after
  /// switching `gm` on when `forceEnabled`, and only while `gm` is active in
  /// the hierarchy and `an` is present, enables `an` and sets the parameter
  /// by `type`: a float to `value`, an int to `value` rounded half to even, a
  /// bool to `value` ≠ 0, a trigger set. Other types do nothing.
  static void Play(engine::GameObject* gm, engine::Animator* an, const std::string& trigger,
                   bool forceEnabled, Type type, float value);

  static void Describe(engine::Fields<DataEnum_Animation>& f) {
    f.Inherit<Property::DataEnum<engine::GameObject>>();
    f.Add("animator", &DataEnum_Animation::animator).Add("type", &DataEnum_Animation::type);
    f.Add("forceEnabled", &DataEnum_Animation::forceEnabled);
  }

 protected:
  /// A trigger after `seconds` on the runner; any other parameter set to
  /// `seconds` at once.
  void PlayAfter(float seconds);
};

class DataEnum_Animation_Delayed : public DataEnum_Animation {
 public:
  /// Seconds before a trigger fires; the value of any other parameter.
  float delay = 0;

  void Play() override;

  static void Describe(engine::Fields<DataEnum_Animation_Delayed>& f) {
    f.Inherit<DataEnum_Animation>();
    f.Add("delay", &DataEnum_Animation_Delayed::delay);
  }
};

class DataEnum_Animation_RandomDelayed : public DataEnum_Animation_Delayed {
 public:
  /// The wait or value is drawn uniformly in [delay, maxDelay].
  float maxDelay = 0;

  void Play() override;

  static void Describe(engine::Fields<DataEnum_Animation_RandomDelayed>& f) {
    f.Inherit<DataEnum_Animation_Delayed>();
    f.Add("maxDelay", &DataEnum_Animation_RandomDelayed::maxDelay);
  }
};

class AnimationTrigger : public DataEnum_Animation_RandomDelayed {
 public:
  enum class TypeTrigger : int { Trigger = 0, Delayed = 1, MinMax = 2 };
  TypeTrigger typeClass = TypeTrigger::Trigger;

  /// `MinMax` plays as a random delay, `Delayed` as a fixed delay, anything
  /// else at once.
  void Play() override;

  static void Describe(engine::Fields<AnimationTrigger>& f) {
    f.Inherit<DataEnum_Animation_RandomDelayed>();
    f.Add("typeClass", &AnimationTrigger::typeClass);
  }
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::AnimationTrigger::TypeTrigger> {
  using T = Oskavel::Tools::AnimationTrigger::TypeTrigger;
  static constexpr std::pair<T, const char*> values[] = {
      {T::Trigger, "Trigger"}, {T::Delayed, "Delayed"}, {T::MinMax, "MinMax"}};
};
