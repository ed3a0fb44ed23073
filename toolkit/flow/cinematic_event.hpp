#pragma once
/// `CinematicEvent`: starts a cinematic (fires `onAwake` in order) when it
/// starts (`Awake` launch) or when the curtain (`Transition`) announces
/// `stateTransition` (`Transition` launch, listening from its start until
/// it is destroyed).

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/flow/transition.hpp"
#include "toolkit/playback/selector.hpp"

class CinematicEvent : public engine::MonoBehaviour {
 public:
  enum class LaunchType : int { Awake = 0, Transition = 1 };

  LaunchType typeLaunch = LaunchType::Awake;
  Oskavel::Tools::TransitionState stateTransition = Oskavel::Tools::TransitionState::Open;
  std::vector<Oskavel::Tools::Selector> onAwake;

  void LaunchCinematic();
  void EventHandler(Oskavel::Tools::Transition& sender, const Oskavel::Tools::TransitionEvent& event);

  void Start() override;
  void OnDestroy() override;
  static void Describe(engine::Fields<CinematicEvent>& f);

 private:
  int _handler = 0;
};

template <>
struct engine::EnumNames<CinematicEvent::LaunchType> {
  using T = CinematicEvent::LaunchType;
  static constexpr std::pair<T, const char*> values[] = {{T::Awake, "Awake"}, {T::Transition, "Transition"}};
};
