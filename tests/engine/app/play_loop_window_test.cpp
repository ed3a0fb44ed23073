/*
 * Runs the play loop against a real window on SDL's offscreen driver. The tests push SDL events
 * into the queue, and the next Frame call takes them in, steps the world and draws, recording the
 * input if asked to. Results are read back from the window's pixels, the log, the recording file
 * and a hash of the world. The window is shared by all these tests and the screen size is global,
 * so a test must begin with REQUIRE_WINDOW, which sets both to the expected size or skips the
 * test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/app/play_loop.hpp"
#include "engine/app/source_tree.hpp"
#include "engine/core/error.hpp"
#include "engine/input/input_recording.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/display.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"
#include "engine/ui/overlay.hpp"
#include "support/offscreen.hpp"
#include "support/world_fixture.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kDt = 1.0f / 60.0f;

/// A window on SDL's offscreen video driver, opened once for the program and
/// never closed (closing unloads Mesa's driver, as offscreen.hpp says).
engine::Display* Window(std::string& reason) {
  static engine::Display* window = nullptr;
  static std::string failure;
  // A failure is remembered as well, so later tests skip at once with the same reason instead of
  // trying to open the window again.
  if (window == nullptr && failure.empty()) {
    // Has to come before Open, since SDL picks its video driver when video is initialised.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto opened = std::make_unique<engine::Display>();
    if (opened->Open({.width = kWidth,
                      .height = kHeight,
                      .headless = false,
                      .fallbackToHeadless = false,
                      .title = "tumbo test"})) {
      // Ownership is given up on purpose: no destructor may run for this window, not even at exit.
      window = opened.release();
    } else {
      failure = opened->error();
    }
  }
  reason = failure;
  if (window != nullptr) {
    // Both sizes are set on each call, because an earlier test may have left others behind.
    if (window->width() != kWidth || window->height() != kHeight) window->Resize(kWidth, kHeight);
    engine::Screen::SetSize(kWidth, kHeight);
  }
  return window;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, which has
// to be the test itself. It declares two variables, so it can be used once per scope.
#define REQUIRE_WINDOW(window)                      \
  std::string window_reason_;                       \
  engine::Display* window = Window(window_reason_); \
  if (window == nullptr) GTEST_SKIP() << "no window: " << window_reason_

// SDL copies the event into its queue, so passing a local is fine. The assertion returns from Push
// only; the calling test goes on, but is marked as failed.
void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// SDL gives finger positions as fractions of the window from 0 to 1, with y running down from the
// top.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Unlike Finger, this takes window pixels, again with y running down.
SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Only the keycode is filled in; the scancode stays zero.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  return e;
}

/// Pixels of the recording mark's colour inside its box.
int RecordMarkPixels(const engine::Display& display) {
  const engine::Bitmap frame = display.ReadPixels();
  const engine::Rect box = engine::RecordMarkRect(display.width(), display.height());
  const engine::Color32 red = engine::ToColor32(engine::kRecordMarkColor);
  int n = 0;
  // The box is cut to whole pixels, and its far edges are left out.
  for (int y = int(box.y); y < int(box.yMax()); ++y) {
    for (int x = int(box.x); x < int(box.xMax()); ++x) n += support::PixelIs(frame, x, y, red, 8) ? 1 : 0;
  }
  return n;
}

class PlayLoopWindowTest : public testing::Test {
 protected:
  // The screen size outlives the test, so later tests in the program find 800 by 600 and not this
  // window's size.
  ~PlayLoopWindowTest() override { engine::Screen::SetSize(800, 600); }
  tumbo_test::TempDir files;
  engine::LogCapture log;
};

// Level1's start gate opens with a tap at frame 350 (as in its recordings);
// a mouse click and a key go in too. The loop records them with the window's
// size; the file replayed headless at fixed frames ends in the same world.
TEST_F(PlayLoopWindowTest, RecordedWindowRunReplaysHeadlessToTheSameHash) {
  REQUIRE_WINDOW(window);
  // Leaves 65 more frames after the finger lifts at 354, so that the effects of the tap have time
  // to show in the hash.
  constexpr int kFrames = 420;
  const std::filesystem::path file = files.path() / "window.json";
  uint64_t windowHash = 0;
  {
    engine::World world({.contentRoot = engine::DemoContentDir()});
    engine::PlayLoop loop(world, window, {.dt = kDt, .recordTo = file, .pace = false});
    ASSERT_TRUE(loop.recording());
    world.scenes().LoadSceneNow("Level1");
    // An event pushed before Frame is recorded under that frame's number, counted from 0; the
    // checks on the file below rely on this.
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame == 10) Push(MouseMove(100, 100));
      if (frame == 12) Push(MouseButton(SDL_MOUSEBUTTONDOWN, 120, 110));
      if (frame == 15) Push(MouseButton(SDL_MOUSEBUTTONUP, 130, 110));
      if (frame == 20) Push(Key(SDL_KEYDOWN, SDLK_SPACE));
      if (frame == 23) Push(Key(SDL_KEYUP, SDLK_SPACE));
      // The point is (1124, 434) on a 1280 by 720 screen with y up, so y is flipped for SDL. In
      // this window it becomes 1124 / 2 = 562 and 434 / 2 = 217, the position checked below.
      if (frame == 350) Push(Finger(SDL_FINGERDOWN, 7, 1124.0f / 1280, 1 - 434.0f / 720));
      if (frame == 352) Push(Finger(SDL_FINGERMOTION, 7, 1125.0f / 1280, 1 - 434.0f / 720));
      if (frame == 354) Push(Finger(SDL_FINGERUP, 7, 1125.0f / 1280, 1 - 434.0f / 720));
      ASSERT_TRUE(loop.Frame());
    }
    EXPECT_GT(RecordMarkPixels(*window), 150) << "the REC mark shows in the window's frame";
    // Taken right after the last recorded frame, the same moment at which the replay is hashed.
    windowHash = engine::WorldHash(world);
    loop.Finish();
  }
  EXPECT_TRUE(log.Contains("tumbo: recorded 420 frames of input to " + file.string())) << log.Text();

  const engine::InputRecording recorded = engine::InputRecording::Load(file);
  ASSERT_EQ(recorded.screen(), (engine::Vector2Int{kWidth, kHeight})) << "the window's size goes in the file";
  using T = engine::InputEventType;
  auto types = [&](int frame) {
    std::vector<T> out;
    for (const engine::InputEvent& e : recorded.EventsAt(frame)) out.push_back(e.type);
    return out;
  };
  EXPECT_EQ(types(10), std::vector<T>{T::MouseMove});
  // A mouse button event is recorded as two events: a move to its position, then the button
  // itself.
  EXPECT_EQ(types(12), (std::vector<T>{T::MouseMove, T::MouseDown}));
  EXPECT_EQ(types(15), (std::vector<T>{T::MouseMove, T::MouseUp}));
  EXPECT_EQ(types(20), std::vector<T>{T::KeyDown});
  EXPECT_EQ(types(23), std::vector<T>{T::KeyUp});
  EXPECT_EQ(types(350), std::vector<T>{T::TouchDown});
  EXPECT_EQ(types(352), std::vector<T>{T::TouchMove});
  EXPECT_EQ(types(354), std::vector<T>{T::TouchUp});
  EXPECT_EQ(recorded.frames().size(), 8u) << "nothing but the pushed events";
  ASSERT_FALSE(recorded.EventsAt(350).empty());
  EXPECT_EQ(recorded.EventsAt(350)[0].position, (engine::Vector2{562, 217})) << "window pixels, y up";

  // The recorded positions are pixels of the window, so the replay needs the same screen size for
  // the tap to hit the same spot.
  engine::Screen::SetSize(kWidth, kHeight);
  engine::World replay({.contentRoot = engine::DemoContentDir()});
  replay.GetSystem<engine::InputSystem>()->SetSource(
      std::make_unique<engine::RecordingInputSource>(recorded));
  replay.scenes().LoadSceneNow("Level1");
  // The frame count and time step must equal those of the recorded run, or the hashes could not
  // match.
  for (int frame = 0; frame < kFrames; ++frame) replay.Frame(kDt);
  EXPECT_EQ(engine::WorldHash(replay), windowHash);
}

TEST_F(PlayLoopWindowTest, RunEndedWithoutFinishStillWritesItsRecording) {
  REQUIRE_WINDOW(window);
  const std::filesystem::path file = files.path() / "cut.json";
  {
    engine::World world({.contentRoot = engine::DemoContentDir()});
    engine::PlayLoop loop(world, window, {.dt = kDt, .recordTo = file, .pace = false});
    world.scenes().LoadSceneNow("Road");
    Push(Key(SDL_KEYDOWN, SDLK_a));
    ASSERT_TRUE(loop.Frame());
    ASSERT_TRUE(loop.Frame());
  }
  // The loop is destroyed at the end of the block above, and that is what writes the file, so
  // loading has to come after it.
  const engine::InputRecording recorded = engine::InputRecording::Load(file);
  ASSERT_EQ(recorded.EventsAt(0).size(), 1u);
  EXPECT_EQ(recorded.EventsAt(0)[0], engine::InputEvent::KeyDown(engine::KeyCode::A));
  EXPECT_TRUE(log.Contains("recorded 2 frames")) << log.Text();
}

TEST_F(PlayLoopWindowTest, NoRecordMarkWithoutRecording) {
  REQUIRE_WINDOW(window);
  engine::World world({.contentRoot = engine::DemoContentDir()});
  engine::PlayLoop loop(world, window, {.dt = kDt, .pace = false});
  EXPECT_FALSE(loop.recording());
  world.scenes().LoadSceneNow("Level1");
  ASSERT_TRUE(loop.Frame());
  // Not zero, since a few pixels of the scene itself may come close to the mark's colour; with the
  // mark there are over 150.
  EXPECT_LT(RecordMarkPixels(*window), 10);
}

TEST_F(PlayLoopWindowTest, RecordingNeedsTheWindowsOwnInput) {
  REQUIRE_WINDOW(window);
  engine::World world({.contentRoot = engine::DemoContentDir()});
  const std::filesystem::path file = files.path() / "window.json";
  // Input is not the window's own in two cases: live input is switched off, or there is no window
  // at all.
  EXPECT_THROW(engine::PlayLoop(world, window, {.liveInput = false, .recordTo = file}), engine::Error);
  EXPECT_THROW(engine::PlayLoop(world, nullptr, {.recordTo = file}), engine::Error);
}

TEST_F(PlayLoopWindowTest, CloseRequestEndsTheLoopBeforeItsFrame) {
  REQUIRE_WINDOW(window);
  engine::World world({.contentRoot = engine::DemoContentDir()});
  engine::PlayLoop loop(world, window, {.dt = kDt, .pace = false});
  world.scenes().LoadSceneNow("Level1");
  ASSERT_TRUE(loop.Frame());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // Read after the request is pushed but before Frame, so an equal count afterwards proves that
  // the world was not stepped.
  const int frames = world.clock().frameCount();
  EXPECT_FALSE(loop.Frame());
  EXPECT_EQ(world.clock().frameCount(), frames);
}

// A watched scene whose file breaks shows the error over the frame: a dark
// band along the bottom with white text in it.
TEST_F(PlayLoopWindowTest, WatchedLoadErrorShowsOnScreen) {
  REQUIRE_WINDOW(window);
  // The test breaks a scene file, so it works on a copy of the content.
  std::filesystem::copy(engine::DemoContentDir(), files.path(), std::filesystem::copy_options::recursive);
  engine::World world({.contentRoot = files.path()});
  engine::PlayLoop loop(world, window, {.dt = kDt, .watch = true, .pace = false});
  world.scenes().LoadSceneNow("Level1");
  // Pixels of the bottom 30 rows: white ones, and ones darker than in `before`.
  auto band = [&](const engine::Bitmap& frame, const engine::Bitmap* before) {
    int white = 0, darker = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        white += support::PixelIs(frame, x, y, {255, 255, 255, 255}, 40) ? 1 : 0;
        if (before != nullptr) {
          const engine::Color32 a = before->GetPixel(x, y), b = frame.GetPixel(x, y);
          // Darker means below 60 percent of the earlier brightness: from a sum of 300, 179 counts
          // (1790 < 1800) and 180 does not. A pixel that was black never counts.
          darker += (b.r + b.g + b.b) * 10 < (a.r + a.g + a.b) * 6 ? 1 : 0;
        }
      }
    }
    return std::pair{white, darker};
  };
  // Lets a full poll interval pass with the file intact, so that `before` shows the scene without
  // an error.
  for (int i = 0; i < engine::SceneWatcher::kPollFrames; ++i) ASSERT_TRUE(loop.Frame());
  const engine::Bitmap before = window->ReadPixels();

  const std::filesystem::path level = files.path() / "scenes" / "Level1.json";
  // The temporary stream closes at the end of this statement, so the text is written before the
  // time is changed below. A number as a name is what the loader must refuse.
  std::ofstream(level, std::ios::binary | std::ios::trunc) << R"({"objects": [{"name": 5}]})";
  // Set ahead of the clock, so the change is seen even if the file system keeps times too coarsely
  // to tell two quick writes apart.
  std::filesystem::last_write_time(level,
                                   std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
  for (int i = 0; i < engine::SceneWatcher::kPollFrames; ++i) ASSERT_TRUE(loop.Frame());
  ASSERT_NE(loop.watcher()->error().find("Level1.json /objects/0/name"), std::string::npos)
      << loop.watcher()->error();
  const auto [white, darker] = band(window->ReadPixels(), &before);
  // More than half of the 640 * 30 = 19200 pixels, so over 9600.
  EXPECT_GT(darker, kWidth * 30 / 2) << "a dark band over the bottom of the frame";
  EXPECT_GT(white, 100) << "the error's text in the frame";
}

}  // namespace
