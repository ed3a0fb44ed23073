#pragma once
/// Videos of the promotion.
///
/// `VideoPlayerToRawImage`: shows the `VideoPlayer` on its object in the
/// `RawImage` on its object.
/// - Every live instance is in `instances`, in creation order; disabling one
///   runs `Hide()`.
/// - Set-up (once, at the first operation): the raw image stops taking
///   touches; the player's sound goes to the `AudioSource` on the object
///   (added when missing) at volume 0.5; `items` are this object and its
///   descendants, depth first in child order; `slider` (range 0 to 1) and
///   `button` are the first in the hierarchy.
/// - `Prepare()`: hides every item but this object, makes the image
///   transparent, prepares the player and, once it is prepared, shows every
///   item, makes the image opaque with the player's frames, takes touches
///   and, when `Play()` was asked meanwhile, plays.
/// - `Play()`: before the preparation ended it only remembers the request.
///   Then it pauses a playing player (the play picture on `button`) or plays
///   a paused one (the pause picture), hiding every other instance first when
///   `shutOtherInstancesOnPlay`.
/// - `Hide()`: hides every item, stops the player, takes no touches.
/// - `ShowAndPlay()`: `Prepare()` then `Play()`.
///
/// `VideoPlayerResources`: resource files (assets_resources.hpp) whose
/// `Load()` points the first `VideoPlayer` of its hierarchy at the first
/// cached file whose name contains ".mp4" (touching it, so the cache keeps
/// a video in use). Without one it asks for the files again, `delayTries`
/// seconds later and at most `maxTries` times in a row (one line when it
/// gives up), and still runs the base `Load()`.
///
/// `StreamVideo` (no namespace): `PlayVideo(i)` plays `Vp[i]`.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/video/video_player.hpp"
#include "promo/ads_views.hpp"
#include "promo/assets_resources.hpp"

namespace Oskavel::TumboPub {

class VideoPlayerToRawImage : public engine::MonoBehaviour {
 public:
  static std::vector<engine::Handle<VideoPlayerToRawImage>>& instances();

  bool shutOtherInstancesOnPlay = true;
  engine::Handle<engine::VideoPlayer> vp;
  engine::Handle<engine::RawImage> ri;
  engine::Handle<engine::Slider> slider;
  std::vector<engine::Handle<engine::Transform>> items;
  engine::Handle<PlayPauseButton> button;
  bool init = false;
  bool ready = false;
  bool play = false;

  void ShowAndPlay();
  void Prepare();
  void Play();
  void Hide();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<VideoPlayerToRawImage>& f);

 private:
  void Setup();
  void SetItemsActive(bool active);
  void Assign();
  engine::Routine WaitPrepared();
  engine::RoutineHandle _waiting;
};

class VideoPlayerResources : public AssetsResources {
 public:
  engine::Handle<engine::VideoPlayer> vp;
  bool init = false;

  void Load() override;
  void Awake() override;

  static void Describe(engine::Fields<VideoPlayerResources>& f);

 private:
  engine::Routine RedownloadLater();
  int _misses = 0;
};

}  // namespace Oskavel::TumboPub

class StreamVideo : public engine::MonoBehaviour {
 public:
  std::vector<engine::Handle<engine::VideoPlayer>> Vp;

  void PlayVideo(int wNumber);

  static void Describe(engine::Fields<StreamVideo>& f);
};
