#pragma once
/// `AnimationEventLauncher`: what animation events and the main menu call
/// to start the level's opening camera move and the oven-door and pipe
/// animations of worlds 1 to 5.
///
/// `launchValue` is the main menu's launch value: one per process, `Default`
/// at first, kept across scene loads (a world's teardown, the end of the
/// application, puts it back to `Default`, and `sceneToLaunch` to empty).
/// The main menu writes it and reads it to decide how it shows itself.
///
/// `LaunchCamera()` plays, in list order, the `toLaunch` of every entry of
/// `cameraLaunches` whose `condition` is the launch value.
/// `LaunchEventOvenAnimation(n)` sets the trigger "Active" on the oven-door
/// animator of world n (1 to 5), `LaunchEventPipeAnimation(n)` on its pipe
/// animator; another n, or an animator that is not set, does nothing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/playback/animation_trigger.hpp"

namespace Oskavel::TumboKruffel {

/// The main menu's launch values.
enum class CameraValue : int32_t {
  Default = 0,
  Value_1 = 1,
  Value_2 = 2,
  Value_3 = 3,
  Value_4 = 4,
  Value_5 = 5,
  Value_6 = 6,
  MainMenu_Static = 7,
};

class AnimationEventLauncher : public engine::MonoBehaviour {
 public:
  struct LauncherData {
    CameraValue condition = CameraValue::Default;
    Tools::AnimationTrigger toLaunch;

    static void Describe(engine::Fields<LauncherData>& f) {
      f.Add("condition", &LauncherData::condition).Add("toLaunch", &LauncherData::toLaunch);
    }
  };

  /// The process-wide launch value (see above).
  static inline CameraValue launchValue = CameraValue::Default;
  /// Starts empty; nothing here reads it.
  static inline std::string sceneToLaunch;

  std::vector<LauncherData> cameraLaunches;
  engine::Handle<engine::Animator> animatorW01;
  engine::Handle<engine::Animator> animatorPipeW01;
  engine::Handle<engine::Animator> animatorW02;
  engine::Handle<engine::Animator> animatorPipeW02;
  engine::Handle<engine::Animator> animatorW03;
  engine::Handle<engine::Animator> animatorPipeW03;
  engine::Handle<engine::Animator> animatorW04;
  engine::Handle<engine::Animator> animatorPipeW04;
  engine::Handle<engine::Animator> animatorW05;
  engine::Handle<engine::Animator> animatorPipeW05;

  void LaunchCamera();
  void LaunchEventOvenAnimation(int ovenDoor);
  void LaunchEventPipeAnimation(int Pipe);

  static void Describe(engine::Fields<AnimationEventLauncher>& f);
};

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::CameraValue> {
  using V = Oskavel::TumboKruffel::CameraValue;
  static constexpr std::pair<V, const char*> values[] = {
      {V::Default, "Default"}, {V::Value_1, "Value_1"},
      {V::Value_2, "Value_2"}, {V::Value_3, "Value_3"},
      {V::Value_4, "Value_4"}, {V::Value_5, "Value_5"},
      {V::Value_6, "Value_6"}, {V::MainMenu_Static, "MainMenu_Static"}};
};
