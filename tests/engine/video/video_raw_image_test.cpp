#include <gtest/gtest.h>

#include "engine/net/http.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/video/video_player.hpp"
#include "support/offscreen.hpp"
#include "support/test_video.hpp"

namespace engine::testing {
namespace {

class VideoOnScreen : public UiTest {
 protected:
  static inline tumbo_test::TempDir folder;
};

// The player's texture in a raw image over the whole screen: the band at the
// bottom of the video shows red at the start and blue after a second and a half.
TEST_F(VideoOnScreen, ARawImageShowsTheFrameOfTheMoment) {
  TUMBO_REQUIRE_GL(display, 200, 100);
  GameObject* screen = MakeRect("Screen", {100, 50}, {200, 100});
  auto* player = screen->AddComponent<VideoPlayer>();
  player->url = FileUrl(support::MakeTestVideo(folder.path()));
  auto* image = screen->AddComponent<RawImage>();
  player->Prepare();
  ASSERT_TRUE(player->isPrepared());
  image->texture = player->texture();

  const auto shown = [&] {
    display->graphics().Clear(Color{0, 0, 0, 1});
    world().GetSystem<UiSystem>()->DrawCanvases();
    return display->ReadPixels().GetPixel(100, 5);
  };
  const Color32 first = shown();
  EXPECT_GT(first.r, 200);
  EXPECT_LT(first.b, 50);
  player->Play();
  Step(90, 1.0f / 60);
  const Color32 later = shown();
  EXPECT_LT(later.r, 50);
  EXPECT_GT(later.b, 200);
}

}  // namespace
}  // namespace engine::testing
