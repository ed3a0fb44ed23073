/*
 * Plays video items end to end: a site with two of them is written to disk, a real server process
 * serves it, and the loader downloads it into the cache and builds the view. The tests then drive
 * the players directly, first with the clip on the server and then without it. Downloads and frame
 * decoding take real time, so each step waits on a condition with RunUntil before it checks
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/bitmap.hpp"
#include "promo/video_views.hpp"
#include "promo_fixture.hpp"
#include "support/test_video.hpp"

namespace {

using namespace promo_test;
using Oskavel::TumboPub::AssetsDownloader;
using Oskavel::TumboPub::VideoPlayerResources;
using Oskavel::TumboPub::VideoPlayerToRawImage;

/// An item that plays `file` from the cache in a raw image, with a play and
/// pause button under it.
std::string VideoItemBundle(const std::string& file) {
  return Bundle("Assets/Video.prefab", R"({"name": "Video", "components": [{"type": "RectTransform",
      "sizeDelta": [320, 180]}, {"type": "RawImage"}, {"type": "VideoPlayer"}, {"type": "VideoPlayerToRawImage"},
      {"type": "VideoPlayerResources", "files": [")" +
                                           file +
                                           R"("]}], "children": [{"name": "Controls", "components": [
      {"type": "RectTransform"}, {"type": "Image"}, {"type": "PlayPauseButton"}]}]})");
}

class Videos : public PromoTest {
 protected:
  /// The standard site plus two video items (values 7 and 8); the clip is on
  /// the server when `withClip`.
  void Start(bool withClip) {
    // Both video items name the same clip, so they share one cached file but each asks for it on
    // its own.
    std::vector<SiteBundle> bundles = StandardBundles();
    bundles.push_back({"video1", 7, 1, VideoItemBundle("clip.mp4")});
    bundles.push_back({"video2", 8, 1, VideoItemBundle("clip.mp4")});
    std::map<std::string, std::string> files;
    if (withClip) files["clip.mp4"] = ReadText(support::MakeTestVideo(temp.path()));
    WriteSite(site(), 1, bundles, files);
    server = std::make_unique<PromoServer>(site());
    Restart();
    LoadPromoScene(server->url());
    // Five items are the three standard ones plus the two videos. A failed assertion here leaves
    // only Start, not the test that called it.
    ASSERT_TRUE(RunUntilShown(5)) << log.Text();
    loader().main->SetActive(true);
  }
  // Items in the view are named after their manifest value, so "7" finds video1.
  VideoPlayerToRawImage& Video(const std::string& value) {
    for (const auto& item : loader().content) {
      if (item->name == value) return *item->GetComponent<VideoPlayerToRawImage>();
    }
    throw std::runtime_error("no video item " + value);
  }
  // Held by the fixture so the server keeps running after Start returns. It is destroyed before
  // the base's temporary folder, which it serves from.
  std::unique_ptr<PromoServer> server;
};

TEST_F(Videos, ACachedVideoPlaysOnceReadyAndStartingAnotherHidesTheFirst) {
  Start(true);
  auto& first = Video("7");
  auto& second = Video("8");
  auto* resources = first.GetComponent<VideoPlayerResources>();
  // The address checked below points into the cache, so both items must have finished loading
  // first.
  ASSERT_TRUE(
      RunUntil([&] { return resources->loaded && second.GetComponent<VideoPlayerResources>()->loaded; }));
  EXPECT_EQ(first.GetComponent<engine::VideoPlayer>()->url, (cache() / "clip.mp4").string());

  first.Play();
  EXPECT_TRUE(first.play) << "asked before any preparation: remembered";
  first.Prepare();
  ASSERT_TRUE(RunUntil([&] { return first.ready; }));
  EXPECT_TRUE(first.vp->isPlaying()) << "the early play starts once the frames are ready";
  EXPECT_EQ(first.ri->texture, first.vp->texture());
  EXPECT_EQ(first.ri->color.a, 1.0f);
  EXPECT_TRUE(first.ri->raycastTarget);
  EXPECT_EQ(first.button->img->sprite.texture, first.button->pauseButton.texture);
  Settle(40);
  const engine::Bitmap& frame = first.vp->texture()->image();
  const fs::path picture = fs::path("out/promo_test");
  fs::create_directories(picture);
  frame.SavePng(picture / "video_frame.png");

  // No separate Prepare is needed on this path; waiting for ready is enough.
  second.ShowAndPlay();
  ASSERT_TRUE(RunUntil([&] { return second.ready; }));
  EXPECT_TRUE(second.vp->isPlaying());
  EXPECT_FALSE(first.vp->isPlaying()) << "starting another video stops this one";
  EXPECT_FALSE(first.gameObject().activeSelf()) << "and hides it";
  second.Play();
  EXPECT_FALSE(second.vp->isPlaying()) << "a second play pauses";
}

TEST_F(Videos, AMissingVideoIsAskedForAgainAFewTimesOnly) {
  // These are static settings shared by every test; the PromoTest destructor puts the old values
  // back. They must be set before Start, which triggers the downloads.
  AssetsDownloader::maxTries = 3;
  AssetsDownloader::delayTries = 1;
  Start(false);
  ASSERT_TRUE(RunUntil([&] { return log.Count("No video in the cache for") == 2; })) << log.Text();
  // Extra frames give a surplus retry or a repeated log line time to appear before the exact
  // counts are checked.
  Settle(200);
  EXPECT_EQ(log.Count("No video in the cache for"), 2) << "one line per item";
  int clipRequests = 0;
  for (const std::string& p : server->Requests()) clipRequests += p == "/ANDROID/0/clip.mp4";
  EXPECT_EQ(clipRequests, 2 * 3) << "maxTries fetches per item";
  EXPECT_TRUE(Video("7").GetComponent<VideoPlayerResources>()->loaded) << "Load still runs";
}

}  // namespace
