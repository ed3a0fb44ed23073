#pragma once
/// `MainMenuFadeIn`: fades the main menu in through the float "_FadeOut" of
/// its renderers' materials (1 hidden, 0 shown), linearly over `timeFade`
/// seconds on the routine runner. When the menu opens on the way back from
/// a level (a launch value other than `Default`) it skips: `onSkip` fires as
/// it wakes, and a later `DoFade` shows everything at once.

#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class MainMenuFadeIn : public engine::MonoBehaviour {
 public:
  float timeFade = 1;
  std::vector<engine::Handle<engine::Renderer>> _toChange;
  std::vector<Tools::Selector> onSkip;
  bool started = false;

  void DoFade();

  void Awake() override;

  static void Describe(engine::Fields<MainMenuFadeIn>& f);

 private:
  void SetFade(float value);
  engine::Routine Fade();
};

}  // namespace Oskavel::TumboKruffel
