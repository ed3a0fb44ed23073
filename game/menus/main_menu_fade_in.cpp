/*
 * Fades a group of renderers by writing one float to their materials, from 1 down to 0. Awake
 * gathers the renderers and decides whether the fade is skipped; DoFade then either starts the
 * routine or jumps to the end value, depending on the shared started flag.
 */
#include "game/menus/main_menu_fade_in.hpp"

#include "engine/render/material.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"
#include "game/mechanisms/animation_event_launcher.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(MainMenuFadeIn, "Oskavel.TumboKruffel.MainMenuFadeIn");

void MainMenuFadeIn::Describe(engine::Fields<MainMenuFadeIn>& f) {
  f.Add("timeFade", &MainMenuFadeIn::timeFade).Add("onSkip", &MainMenuFadeIn::onSkip);
  f.Operation<&MainMenuFadeIn::DoFade>("DoFade");
}

void MainMenuFadeIn::Awake() {
  _toChange.clear();
  for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>())
    _toChange.emplace_back(r);
  // Setting the flag here makes a later DoFade write 0 at once instead of fading.
  if (AnimationEventLauncher::launchValue != CameraValue::Default) {
    started = true;
    for (Tools::Selector& s : onSkip) s.Fire();
  }
}

void MainMenuFadeIn::SetFade(float value) {
  for (const auto& h : _toChange) {
    if (engine::Renderer* r = h.Get()) r->material()->SetFloat("_FadeOut", value);
  }
}

void MainMenuFadeIn::DoFade() {
  if (started) {
    SetFade(0);
    return;
  }
  started = true;
  Tools::CoroutineHolder::HoldCoroutine(Fade(), engine::Handle<engine::Component>(this));
}

engine::Routine MainMenuFadeIn::Fade() {
  float elapsed = 0;
  for (;;) {
    // Tested before the division, so a zero duration never divides, and the last write is exactly
    // 0 rather than a negative overshoot.
    if (timeFade <= 0 || elapsed > timeFade) {
      SetFade(0);
      co_return;
    }
    // With timeFade 2, an elapsed time of 0.5 gives 0.75.
    SetFade(1 - elapsed / timeFade);
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
}

}  // namespace Oskavel::TumboKruffel
