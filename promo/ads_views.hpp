#pragma once
/// Small components inside the downloaded promotion content.
///
/// - `StampAds`: once `mainFrame` is set, a click on the object's `Button`
///   (when it has one) runs `OnTouch`, which activates `mainFrame`; before
///   that a click does nothing.
/// - `ReturnHome`: the Escape key (the back key) or `OnTouch` deactivates
///   `root`.
/// - `AdsLink`: `url` is `urlGoogle` (an Android build); a click on the
///   object's `Button` runs `OnTouch`, which opens `url` only through the
///   parental gate found at that moment, once its check passes; without a
///   gate nothing opens.
/// - `PlayPauseButton`: shows `playButton` (`OnPause`) or `pauseButton`
///   (`OnPlay`) in the `Image` on its object.

#include <string>

#include "engine/core/handle.hpp"
#include "engine/render/sprite.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/image.hpp"
#include "toolkit/shell/parental_check_manager.hpp"

namespace Oskavel::TumboPub {

class StampAds : public engine::MonoBehaviour {
 public:
  engine::Handle<engine::GameObject> mainFrame;

  void OnTouch();
  void Awake() override;
  static void Describe(engine::Fields<StampAds>& f);

 private:
  engine::Routine WaitForFrame();
};

class ReturnHome : public engine::MonoBehaviour {
 public:
  engine::Handle<engine::GameObject> root;

  void OnTouch();
  void Update() override;
  static void Describe(engine::Fields<ReturnHome>& f);
};

class AdsLink : public engine::MonoBehaviour {
 public:
  std::string urlGoogle;
  std::string urlIOS;
  std::string urlAmazon;
  std::string url;
  engine::Handle<Tools::ParentalCheckManager> parentalControl;

  void OnTouch();
  void Awake() override;
  static void Describe(engine::Fields<AdsLink>& f);
};

class PlayPauseButton : public engine::MonoBehaviour {
 public:
  engine::Sprite playButton;
  engine::Sprite pauseButton;
  engine::Handle<engine::Image> img;

  void OnPause();
  void OnPlay();
  void Awake() override;
  static void Describe(engine::Fields<PlayPauseButton>& f);
};

}  // namespace Oskavel::TumboPub
