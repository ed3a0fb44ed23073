/*
 * Plays promotion videos and points players at cached files. The raw-image view moves through
 * set-up, preparation and playback: preparing starts a routine, the routine reveals the picture
 * when the player is ready, and a play request made too early waits in a flag until then. Views
 * find each other through one shared list of handles, which lets one hide the rest. The resources
 * class counts its misses in a row to decide between asking again and giving up.
 */
#include "promo/video_views.hpp"

#include <filesystem>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "promo/assets_downloader.hpp"
#include "promo/cache_files.hpp"

namespace Oskavel::TumboPub {

namespace fs = std::filesystem;

TUMBO_COMPONENT(VideoPlayerToRawImage, "Oskavel.TumboPub.VideoPlayerToRawImage");
TUMBO_COMPONENT(VideoPlayerResources, "Oskavel.TumboPub.VideoPlayerResources");

std::vector<engine::Handle<VideoPlayerToRawImage>>& VideoPlayerToRawImage::instances() {
  // The list is on the heap and never deleted, so it stays usable during static destruction; the
  // hook, added once at first use, drops a finished world's handles.
  static std::vector<engine::Handle<VideoPlayerToRawImage>>* list = [] {
    auto* l = new std::vector<engine::Handle<VideoPlayerToRawImage>>();
    engine::World::AddTeardownHook([l] { l->clear(); });
    return l;
  }();
  return *list;
}

void VideoPlayerToRawImage::Describe(engine::Fields<VideoPlayerToRawImage>& f) {
  f.Add("shutOtherInstancesOnPlay", &VideoPlayerToRawImage::shutOtherInstancesOnPlay);
  f.Operation<&VideoPlayerToRawImage::ShowAndPlay>("ShowAndPlay");
  f.Operation<&VideoPlayerToRawImage::Prepare>("Prepare");
  f.Operation<&VideoPlayerToRawImage::Play>("Play");
  f.Operation<&VideoPlayerToRawImage::Hide>("Hide");
}

void VideoPlayerToRawImage::Awake() { instances().emplace_back(this); }

void VideoPlayerToRawImage::OnDestroy() {
  std::erase_if(instances(), [this](const auto& h) { return h.Get() == nullptr || h.Get() == this; });
}

void VideoPlayerToRawImage::OnDisable() { Hide(); }

void VideoPlayerToRawImage::Setup() {
  if (init) return;
  init = true;
  ri = GetComponent<engine::RawImage>();
  if (ri.Get() != nullptr) ri->raycastTarget = false;
  vp = GetComponent<engine::VideoPlayer>();
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (source == nullptr) source = gameObject().AddComponent<engine::AudioSource>();
  source->volume = 0.5f;
  if (vp.Get() != nullptr) vp->audioSource = source;
  items.clear();
  // Children are pushed last to first so that they pop in child order: A with children B and C,
  // and D under B, gives A, B, D, C.
  std::vector<engine::Transform*> stack = {&transform()};
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    items.emplace_back(t);
    for (int i = t->childCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
  }
  slider = gameObject().GetComponentInChildren<engine::Slider>(true);
  if (slider.Get() != nullptr) {
    slider->minValue = 0;
    slider->maxValue = 1;
  }
  button = gameObject().GetComponentInChildren<PlayPauseButton>(true);
}

// Switches the objects found at set-up, this one included; children added later are not in the
// list.
void VideoPlayerToRawImage::SetItemsActive(bool active) {
  for (const auto& item : items) {
    if (engine::Transform* t = item.Get()) t->gameObject().SetActive(active);
  }
}

void VideoPlayerToRawImage::Prepare() {
  Setup();
  // This also switches off the object itself, so it must come back on before the check below,
  // which starts the wait only on an active object.
  SetItemsActive(false);
  gameObject().SetActive(true);
  if (engine::RawImage* image = ri.Get()) image->color.a = 0;
  ready = false;
  if (engine::VideoPlayer* player = vp.Get()) player->Prepare();
  if (gameObject().activeInHierarchy()) _waiting = StartCoroutine(WaitPrepared());
}

engine::Routine VideoPlayerToRawImage::WaitPrepared() {
  co_await engine::WaitUntil{[this] { return vp.Get() != nullptr && vp->isPrepared(); }};
  Assign();
}

void VideoPlayerToRawImage::Assign() {
  SetItemsActive(true);
  if (engine::RawImage* image = ri.Get()) {
    image->color.a = 1;
    image->texture = vp->texture();
    image->raycastTarget = true;
  }
  // Set before `Play()`, which would otherwise only record the request again.
  ready = true;
  if (play) Play();
}

void VideoPlayerToRawImage::Play() {
  Setup();
  if (!ready) {
    play = true;
    return;
  }
  play = false;
  engine::VideoPlayer* player = vp.Get();
  if (player == nullptr) return;
  if (player->isPlaying()) {
    if (PlayPauseButton* b = button.Get()) b->OnPause();
    player->Pause();
    return;
  }
  if (PlayPauseButton* b = button.Get()) b->OnPlay();
  if (shutOtherInstancesOnPlay) {
    // A copy, because `Hide()` switches objects off and their callbacks may change the list.
    for (const auto& other : std::vector(instances())) {
      if (other.Get() != nullptr && other.Get() != this) other->Hide();
    }
  }
  player->Play();
}

void VideoPlayerToRawImage::Hide() {
  Setup();
  SetItemsActive(false);
  if (engine::VideoPlayer* player = vp.Get()) player->Stop();
  if (engine::RawImage* image = ri.Get()) image->raycastTarget = false;
}

void VideoPlayerToRawImage::ShowAndPlay() {
  // `Prepare()` clears `ready`, so unless the player is prepared at once, `Play()` only records
  // the request and `Assign()` starts the playback.
  Prepare();
  Play();
}

void VideoPlayerResources::Describe(engine::Fields<VideoPlayerResources>& f) { f.Inherit<AssetsResources>(); }

void VideoPlayerResources::Awake() {
  vp = gameObject().GetComponentInChildren<engine::VideoPlayer>(true);
  init = true;
}

void VideoPlayerResources::Load() {
  const std::string cache = CachePath();
  for (const std::string& file : files) {
    if (file.find(".mp4") == std::string::npos) continue;
    const std::optional<fs::path> path = CachePathFor(cache, file);
    // A name refused as a cache path is skipped like a file that is not there.
    if (!path || !fs::is_regular_file(*path)) continue;
    if (engine::VideoPlayer* player = vp.Get()) player->url = path->string();
    TouchCachedFile(*path);
    _misses = 0;
    AssetsResources::Load();
    return;
  }
  ++_misses;
  // If `maxTries` were 3, misses 1 and 2 would ask again, miss 3 would log and later ones would
  // stay silent; a found video resets the count.
  if (_misses < AssetsDownloader::maxTries) {
    if (gameObject().activeInHierarchy()) StartCoroutine(RedownloadLater());
  } else if (_misses == AssetsDownloader::maxTries) {
    engine::Log::Error("No video in the cache for " + gameObject().name + " after " +
                       std::to_string(_misses) + " tries");
  }
  AssetsResources::Load();
}

engine::Routine VideoPlayerResources::RedownloadLater() {
  co_await engine::WaitForSeconds{static_cast<float>(AssetsDownloader::delayTries)};
  Redownload();
}

}  // namespace Oskavel::TumboPub

TUMBO_COMPONENT(StreamVideo, "StreamVideo");

void StreamVideo::Describe(engine::Fields<StreamVideo>& f) {
  f.Add("Vp", &StreamVideo::Vp);
  f.Operation<&StreamVideo::PlayVideo>("PlayVideo");
}

void StreamVideo::PlayVideo(int wNumber) {
  // An index outside `Vp` or an empty handle is ignored.
  if (wNumber < 0 || wNumber >= static_cast<int>(Vp.size())) return;
  if (engine::VideoPlayer* player = Vp[wNumber].Get()) player->Play();
}
