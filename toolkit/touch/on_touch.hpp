#pragma once
/// Touchables that answer a press without being contraptions.
///
/// `OnTouch` fires its `onPress` selectors at a press (recording the
/// pointer) and its `onRelease` selectors when that pointer lifts. Another
/// finger's release is ignored and keeps it hooked; a `Cancel` (a pause of
/// the touch manager) unhooks it without firing. Game states switch it.
///
/// `TriggerOnTouch` plays its animation trigger at each press.

#include <vector>

#include "engine/scene/fields.hpp"
#include "toolkit/flow/state_able.hpp"
#include "toolkit/playback/animation_trigger.hpp"
#include "toolkit/playback/selector.hpp"
#include "toolkit/touch/touchable.hpp"

namespace Oskavel::Tools {

class OnTouch : public StateAble, public ITouchableAndRelease {
 public:
  int idInterraction = 0;
  bool enabledTouch = true;
  std::vector<Selector> onPress;
  std::vector<Selector> onRelease;

  [[nodiscard]] int IdInterraction() const override { return idInterraction; }
  [[nodiscard]] bool Enabled() const override { return enabledTouch; }
  void Enabled(bool value) override { enabledTouch = value; }
  void OnPress(PointerData& pe) override;
  void OnRelease(PointerData& pe) override;

  static void Describe(engine::Fields<OnTouch>& f) {
    f.Add("onPress", &OnTouch::onPress).Add("onRelease", &OnTouch::onRelease);
  }
};

class TriggerOnTouch : public engine::MonoBehaviour, public ITouchable {
 public:
  AnimationTrigger transitionSelect;

  [[nodiscard]] int IdInterraction() const override { return 0; }
  [[nodiscard]] bool Enabled() const override { return enabled(); }
  /// Not supported: raises `NotImplementedError`.
  void Enabled(bool value) override;
  void OnPress(PointerData& pe) override;

  static void Describe(engine::Fields<TriggerOnTouch>& f) {
    f.Add("transitionSelect", &TriggerOnTouch::transitionSelect);
  }
};

}  // namespace Oskavel::Tools
