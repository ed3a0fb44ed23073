/*
 * Checks a video decoder and a video player component against a generated clip of two seconds at
 * 30 frames a second, with a band that is red at first and blue later. The clip is made once and
 * shared by the suite, while the tests make their own players. They move game time on with Step
 * and then compare the frame number, the band's colour in the player's texture, and the sound.
 */
#include "engine/video/video_player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/net/http.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/video/video_decoder.hpp"
#include "support/test_video.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Color32;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// Lossy video shifts colours a little, so each channel may be off by up to 24: (231, 24, 0) still
// passes for red. Alpha has to match exactly.
bool Near(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24 && a.a == b.a;
}

// Column 320 is the middle of the 640 pixel wide picture.
Color32 Band(const engine::Bitmap& image) { return image.GetPixel(320, support::kTestVideoBandRow); }

class Video : public tumbo_test::WorldTest {
 protected:
  // Runs once before the first test of the suite. The clip lies in the static folder, so it stays
  // there for all the tests.
  static void SetUpTestSuite() { file = new std::filesystem::path(support::MakeTestVideo(folder.path())); }
  static void TearDownTestSuite() { delete file; }

  // The player is neither prepared nor started, so a test can still change the url or add an audio
  // source first. The world owns the object.
  engine::VideoPlayer* MakePlayer(bool loop = false) {
    engine::GameObject* o = world().CreateGameObject("Screen");
    auto* player = o->AddComponent<engine::VideoPlayer>();
    player->url = engine::FileUrl(*file);
    player->isLooping = loop;
    return player;
  }
  // Reads through texture(), so the player has to be prepared first.
  Color32 Shown(const engine::VideoPlayer& p) { return Band(p.texture()->image()); }

  static inline tumbo_test::TempDir folder;
  static inline std::filesystem::path* file = nullptr;
};

TEST_F(Video, TheDecoderGivesEveryFrameWithItsColourAndTheSound) {
  engine::VideoDecoder decoder(*file);
  EXPECT_EQ(decoder.width(), 640);
  EXPECT_EQ(decoder.height(), 360);
  EXPECT_DOUBLE_EQ(decoder.frameRate(), 30.0);
  EXPECT_NEAR(decoder.length(), 2.0, 0.05);
  engine::Bitmap image;
  int frames = 0;
  while (decoder.Next()) {
    // Only these two frames are converted to a bitmap; the rest are just counted. Frame 45 is at
    // 45 / 30 = 1.5 s, in the blue part.
    if (frames == 0 || frames == 45) {
      decoder.Convert(image);
      EXPECT_EQ(image.width(), 640);
      EXPECT_TRUE(Near(Band(image), frames == 0 ? kRed : kBlue)) << frames;
      EXPECT_NEAR(decoder.frameTime(), frames / 30.0, 1e-3);
    }
    ++frames;
  }
  EXPECT_EQ(frames, 60);
  // The loop has run to the end, so this also shows that Next works again after a rewind and
  // starts from time 0.
  decoder.Rewind();
  ASSERT_TRUE(decoder.Next());
  EXPECT_NEAR(decoder.frameTime(), 0.0, 1e-3);

  const auto clip = decoder.DecodeAudio("tone");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_NEAR(clip->length(), 2.0, 0.1);
  const auto loudest = std::max_element(clip->data().begin(), clip->data().end());
  EXPECT_GT(*loudest, 0.1f);  // ffmpeg's sine has an amplitude of 1/8
}

TEST_F(Video, FramesFollowGameTimeAndPauseHolds) {
  engine::VideoPlayer* player = MakePlayer();
  EXPECT_FALSE(player->isPrepared());
  player->Prepare();
  ASSERT_TRUE(player->isPrepared());
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->texture()->width(), 640);
  EXPECT_EQ(player->frame(), 0);
  EXPECT_TRUE(Near(Shown(*player), kRed));

  player->Play();
  EXPECT_TRUE(player->isPlaying());
  // 90 steps of 1/60 s at 30 frames a second give frame 45.
  Step(90, 1.0f / 60);  // 1.5 s
  EXPECT_EQ(player->frame(), 45);
  EXPECT_TRUE(Near(Shown(*player), kBlue));

  player->Pause();
  // Game time runs on here, but the paused player must not count it.
  Step(30);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), 45);
  player->Play();
  // 0.1 s is 3 frames, so play goes on from 45 to 48 without a jump over the pause.
  Step(6, 1.0f / 60);
  EXPECT_EQ(player->frame(), 48);

  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  player->Play();
  // One millisecond is far shorter than a frame's 33, so frame 0 must be the one shown, and the
  // picture has to go back from blue to red.
  Step(1, 0.001f);
  EXPECT_EQ(player->frame(), 0);
  EXPECT_TRUE(Near(Shown(*player), kRed));
}

TEST_F(Video, TheEndStopsOrLoops) {
  for (bool loop : {false, true}) {
    engine::VideoPlayer* player = MakePlayer(loop);
    player->Play();
    // 2.5 s is 75 frames. A looping player wraps once and shows 75 - 60 = 15; the other holds the
    // last frame, 59.
    Step(150, 1.0f / 60);  // 2.5 s
    EXPECT_EQ(player->isPlaying(), loop);
    if (loop) {
      EXPECT_EQ(player->loopCount(), 1);
      EXPECT_EQ(player->frame(), 15);
      EXPECT_TRUE(Near(Shown(*player), kRed));
    } else {
      EXPECT_EQ(player->frame(), 59);
      EXPECT_TRUE(Near(Shown(*player), kBlue));
    }
    world().Destroy(&player->gameObject());
  }
}

TEST_F(Video, TheSoundReachesTheOutputAndPausesWithThePicture) {
  auto* audio = world().GetSystem<engine::AudioSystem>();
  ASSERT_TRUE(audio->Open(engine::AudioOutput::Loopback));
  engine::VideoPlayer* player = MakePlayer();
  auto* source = player->gameObject().AddComponent<engine::AudioSource>();
  // Only the player may start the sound, not the source by itself.
  source->playOnAwake = false;
  player->audioSource = source;
  player->Play();
  Step(20);
  // Counts samples beyond 0.05 either way, well under the tone's peak of 1/8, so silence gives 0.
  const auto loud = [&] {
    const auto& samples = audio->rendered();
    return std::count_if(samples.begin(), samples.end(), [](float v) { return std::abs(v) > 0.05f; });
  };
  EXPECT_GT(loud(), 1000);
  EXPECT_TRUE(source->isPlaying());
  player->Pause();
  EXPECT_FALSE(source->isPlaying());
  // One frame passes before the clear, so what was rendered around the pause is dropped and only
  // the ten frames after it are judged.
  Step();
  audio->ClearRendered();
  Step(10);
  EXPECT_EQ(loud(), 0);
}

TEST_F(Video, ASourceThatCannotPlayIsLoggedAndLeavesThePlayerUnprepared) {
  const struct {
    std::string url;
    const char* error;
  } cases[] = {
      {(folder.path() / "none.mp4").string(), "none.mp4: cannot open the video"},
      {"https://example.org/clip.mp4", "plays files only"},
  };
  for (const auto& c : cases) {
    engine::VideoPlayer* player = MakePlayer();
    player->url = c.url;
    // Play is called without Prepare, and the error has to be in the log when it returns, before
    // any frame is stepped.
    player->Play();
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(log.ContainsError("VideoPlayer on Screen: ")) << log.Text();
    EXPECT_TRUE(log.ContainsError(c.error)) << log.Text();
    // Both cases log the same prefix, so the second must not match the first one's line.
    log.Clear();
  }
}

}  // namespace
