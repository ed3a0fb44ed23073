#pragma once
/// `LoadScene`: a scene change that content asks for, behind the curtain
/// (`Transition`) or without it.
///
/// `Load()` with `useTransition` sets the curtain's style to
/// `transitionSelect` and asks it for `sceneToLoad` followed by the non-empty
/// `secondaryToLoad` names, with `delay` as its pre-delay. Without the
/// curtain it waits `delay` seconds of scaled time (a task of the routine
/// runner) and then loads `sceneToLoad` in single mode; a component destroyed
/// before then loads nothing. `Play()` loads `sceneToLoad` at once, without
/// the curtain. With `loadOnAwake` it calls `Load()` when it wakes.

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

class LoadScene : public engine::MonoBehaviour {
 public:
  std::string sceneToLoad;
  /// Added after the main scene, in order; empty names are skipped.
  std::vector<std::string> secondaryToLoad;
  bool loadOnAwake = false;
  bool useTransition = true;
  /// The curtain style.
  int transitionSelect = 0;
  /// Seconds: the curtain's pre-delay, or the wait before a load without it.
  float delay = 0;

  void Load();
  void Play();
  /// `sceneToLoad`, then the non-empty secondary names.
  [[nodiscard]] std::vector<std::string> GetScenesToLoad() const;

  void Awake() override;
  void OnDestroy() override;
  static void Describe(engine::Fields<LoadScene>& f);

  /// Run-time state: seconds left of a load without the curtain.
  [[nodiscard]] float timer() const { return _timer; }

 private:
  bool Countdown();

  float _timer = 0;
  bool _abortLoading = false;
};

}  // namespace Oskavel::Tools
