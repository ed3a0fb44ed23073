// A recording replayed on a screen of another size: positions are scaled to
// the replaying screen, never replayed at the recorded pixels in silence.

#include "engine/input/recording_input_source.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {

using E = InputEvent;

/// The replaying screen for one test; back to the default 800 x 600 after.
class ReplayScreen : public testing::Test {
 protected:
  // Screen's size outlives a test, and a destructor restores it even when an ASSERT leaves the
  // body early.
  ~ReplayScreen() override { Screen::SetSize(800, 600); }
};

/// Frame `frame`'s events as the source delivers them.
std::vector<E> Polled(RecordingInputSource& source, int frame) {
  // A fresh vector for each call, so the result holds this frame's events alone.
  std::vector<E> out;
  source.Poll(frame, out);
  return out;
}

TEST_F(ReplayScreen, PositionsAreScaledFromTheRecordedScreenToTheReplayingOne) {
  struct Case {
    const char* what;
    std::optional<Vector2Int> recorded;
    Vector2Int replaying;
    Vector2 position;
    Vector2 expected;
    const char* logged;  // nullptr: nothing logged
  };
  // Each axis has its own factor, replaying size over recorded size. For the larger screen, 1920 /
  // 1280 = 1.5 takes 1279 to 1918.5. For the other shape, x is 640 * 800 / 1280 = 400 and y is 360
  // * 600 / 720 = 300.
  const Case cases[] = {
      {"same size: as recorded, bit for bit",
       Vector2Int{1280, 720},
       {1280, 720},
       {640.3f, 0.1f},
       {640.3f, 0.1f},
       nullptr},
      {"half the size",
       Vector2Int{1280, 720},
       {640, 360},
       {640, 360},
       {320, 180},
       "Replaying taps, recorded on a 1280 x 720 screen, on a 640 x 360 screen: positions scaled"},
      {"larger", Vector2Int{1280, 720}, {1920, 1080}, {1279, 719}, {1918.5f, 1078.5f}, "positions scaled"},
      {"another shape: scaled per axis, and said",
       Vector2Int{1280, 720},
       {800, 600},
       {640, 360},
       {400, 300},
       "another aspect ratio"},
      {"no recorded screen: the replaying screen's pixels",
       std::nullopt,
       {800, 600},
       {640, 360},
       {640, 360},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each row, before the source exists, so the count below covers one source from
    // construction to its last poll.
    LogCapture log;
    Screen::SetSize(c.replaying.x, c.replaying.y);
    InputRecording recording;
    recording.SetScreen(c.recorded);
    recording.Add(0, {E::TouchDown(1, c.position), E::TouchUp(1), E::MouseMove(c.position), E::MouseDown(0)})
        .Add(1, {E::TouchDown(2, c.position), E::KeyDown(KeyCode::Space)});
    RecordingInputSource source(recording, "taps");
    const std::vector<E> first = Polled(source, 0);
    // Stops here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].position, c.expected);
    EXPECT_FALSE(first[1].hasPosition) << "an up without a position keeps the finger's last one";
    EXPECT_EQ(first[2].position, c.expected);
    EXPECT_EQ(first[3], E::MouseDown(0)) << "a button carries no position";
    const std::vector<E> second = Polled(source, 1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].position, c.expected);
    EXPECT_EQ(second[1], E::KeyDown(KeyCode::Space));
    // Checked after two polled frames that both hold positions, so a message logged per frame
    // would count 2.
    if (c.logged == nullptr) {
      EXPECT_TRUE(log.Lines().empty()) << log.Text();
    } else {
      EXPECT_EQ(log.Count(c.logged), 1) << "logged once per source: " << log.Text();
    }
  }
}

// From frame 5 the recorded screen is 640 x 360, half the replaying one, so the factor becomes 2:
// 100 turns into 200, and frame 6's {10, 20} into {20, 40}. The new size already applies to the
// move that follows it within frame 5, while the size event itself is not scaled.
TEST_F(ReplayScreen, AResizeInTheRecordingScalesTheFramesAfterIt) {
  Screen::SetSize(1280, 720);
  InputRecording recording;
  recording.SetScreen(Vector2Int{1280, 720});
  recording.Add(0, E::TouchDown(1, {100, 100}))
      .Add(5, {E::ScreenSize({640, 360}), E::TouchMove(1, {100, 100})})
      .Add(6, E::TouchUp(1, {10, 20}));
  RecordingInputSource source(recording);
  EXPECT_EQ(Polled(source, 0)[0].position, (Vector2{100, 100})) << "before the resize, same size";
  const std::vector<E> resized = Polled(source, 5);
  ASSERT_EQ(resized.size(), 2u);
  EXPECT_EQ(resized[0], E::ScreenSize({640, 360})) << "the recorded size is passed on";
  EXPECT_EQ(resized[1].position, (Vector2{200, 200}));
  EXPECT_EQ(Polled(source, 6)[0].position, (Vector2{20, 40}));
}

// The factor must not be fixed when the source is built: the same recorded point is unchanged at
// 1280 x 720, then doubled once the screen is 2560 x 1440.
TEST_F(ReplayScreen, TheReplayingScreenIsReadEveryFrame) {
  Screen::SetSize(1280, 720);
  InputRecording recording;
  recording.SetScreen(Vector2Int{1280, 720});
  recording.Add(0, E::TouchDown(1, {640, 360})).Add(1, E::TouchMove(1, {640, 360}));
  RecordingInputSource source(recording);
  EXPECT_EQ(Polled(source, 0)[0].position, (Vector2{640, 360}));
  Screen::SetSize(2560, 1440);  // the window grew
  EXPECT_EQ(Polled(source, 1)[0].position, (Vector2{1280, 720}));
}

}  // namespace
}  // namespace engine
