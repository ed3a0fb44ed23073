/*
 * Starts camera moves and world animations on request, choosing them by a shared launch value or
 * by a world number. The launch value is static, so it belongs to no single launcher, and a hook
 * run at world teardown resets it. The oven and pipe calls differ only in their table of animators
 * and share one helper that checks the number and sets the trigger.
 */
#include "game/mechanisms/animation_event_launcher.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(AnimationEventLauncher, "Oskavel.TumboKruffel.AnimationEventLauncher");

namespace {

// Initialising this constant registers the hook once per process; the comma expression only
// supplies the value `true`. Without the hook, a launch value from one world would still be there
// in the next.
const bool kResetsWithTheWorld = (engine::World::AddTeardownHook([] {
                                    AnimationEventLauncher::launchValue = CameraValue::Default;
                                    AnimationEventLauncher::sceneToLaunch.clear();
                                  }),
                                  true);

using Slot = engine::Handle<engine::Animator> AnimationEventLauncher::*;

// `slots` holds pointers to members, so one table serves every launcher. Worlds count from 1 and
// the table from 0: world 3 reads `slots[2]`. The range check must come before that read.
void Activate(AnimationEventLauncher& launcher, int world, const Slot (&slots)[5]) {
  if (world < 1 || world > 5) return;
  if (engine::Animator* animator = (launcher.*slots[world - 1]).Get()) animator->SetTrigger("Active");
}

}  // namespace

void AnimationEventLauncher::Describe(engine::Fields<AnimationEventLauncher>& f) {
  f.Add("cameraLaunches", &AnimationEventLauncher::cameraLaunches);
  f.Add("animatorW01", &AnimationEventLauncher::animatorW01)
      .Add("animatorPipeW01", &AnimationEventLauncher::animatorPipeW01)
      .Add("animatorW02", &AnimationEventLauncher::animatorW02)
      .Add("animatorPipeW02", &AnimationEventLauncher::animatorPipeW02)
      .Add("animatorW03", &AnimationEventLauncher::animatorW03)
      .Add("animatorPipeW03", &AnimationEventLauncher::animatorPipeW03)
      .Add("animatorW04", &AnimationEventLauncher::animatorW04)
      .Add("animatorPipeW04", &AnimationEventLauncher::animatorPipeW04)
      .Add("animatorW05", &AnimationEventLauncher::animatorW05)
      .Add("animatorPipeW05", &AnimationEventLauncher::animatorPipeW05);
  f.Operation<&AnimationEventLauncher::LaunchCamera>("LaunchCamera")
      .Operation<&AnimationEventLauncher::LaunchEventOvenAnimation>("LaunchEventOvenAnimation")
      .Operation<&AnimationEventLauncher::LaunchEventPipeAnimation>("LaunchEventPipeAnimation");
}

// Entries that share a condition all play, and no match plays nothing. The discarded read only
// marks the constant as used.
void AnimationEventLauncher::LaunchCamera() {
  (void)kResetsWithTheWorld;
  for (LauncherData& entry : cameraLaunches) {
    if (entry.condition == launchValue) entry.toLaunch.Play();
  }
}

void AnimationEventLauncher::LaunchEventOvenAnimation(int ovenDoor) {
  // The position in the table is the world number minus 1, so the order of the entries must be
  // kept.
  static constexpr Slot kOvens[5] = {
      &AnimationEventLauncher::animatorW01, &AnimationEventLauncher::animatorW02,
      &AnimationEventLauncher::animatorW03, &AnimationEventLauncher::animatorW04,
      &AnimationEventLauncher::animatorW05};
  Activate(*this, ovenDoor, kOvens);
}

void AnimationEventLauncher::LaunchEventPipeAnimation(int Pipe) {
  static constexpr Slot kPipes[5] = {
      &AnimationEventLauncher::animatorPipeW01, &AnimationEventLauncher::animatorPipeW02,
      &AnimationEventLauncher::animatorPipeW03, &AnimationEventLauncher::animatorPipeW04,
      &AnimationEventLauncher::animatorPipeW05};
  Activate(*this, Pipe, kPipes);
}

}  // namespace Oskavel::TumboKruffel
