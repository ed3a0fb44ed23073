/*
 * Tests a source that makes up touches from a seed, first on its own and then behind an
 * InputSystem. Frames polls a fresh source and keeps the events of each frame apart, so runs can
 * be compared and walked frame by frame. The walk tracks the held fingers in a map: a down adds an
 * entry, a move updates it and an up removes it, and each event is checked against that map first.
 */
#include "engine/input/random_touch_input_source.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/input/input_system.hpp"

namespace engine {
namespace {

constexpr Vector2Int kScreen{640, 360};

// Slot i holds what Poll added for frame i. The source is built anew in each call, so equal
// arguments start from the same state.
std::vector<std::vector<InputEvent>> Frames(uint64_t seed, int count, Vector2Int screen = kScreen) {
  RandomTouchInputSource source(seed, screen);
  std::vector<std::vector<InputEvent>> frames(count);
  for (int i = 0; i < count; ++i) source.Poll(i, frames[i]);
  return frames;
}

TEST(RandomTouchInputSource, TheSeedDecidesTheEvents) {
  const auto first = Frames(7, 3000);
  EXPECT_EQ(Frames(7, 3000), first);
  EXPECT_NE(Frames(8, 3000), first);
  // Polling with frames skipped delivers the same events, late.
  RandomTouchInputSource source(7, kScreen);
  std::vector<InputEvent> skipped;
  // A single poll of frame 99 must deliver all that was due in frames 0 to 99, which is why the
  // loop below joins 100 frames.
  source.Poll(99, skipped);
  std::vector<InputEvent> expected;
  for (int i = 0; i < 100; ++i) expected.insert(expected.end(), first[i].begin(), first[i].end());
  EXPECT_EQ(skipped, expected);
}

// Every down has its up within the longest gesture, moves and ups are for a
// held finger, no finger goes down twice, at most two are down at once, and
// every position is on the screen; taps, drags and holds all happen.
TEST(RandomTouchInputSource, MakesValidTouchSequencesInsideTheScreen) {
  // Coordinates run from 0 to the size minus 1, so the 1 x 1 screen leaves 0,0 as the only valid
  // position.
  for (const Vector2Int screen : {kScreen, Vector2Int{1, 1}, Vector2Int{2048, 1536}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    const int count = 20000;
    const auto frames = Frames(42, count, screen);
    struct Held {
      int since = 0;
      Vector2 position{0, 0};
      int moves = 0;
    };
    std::map<std::int64_t, Held> held;
    // Entries stay here after the finger lifts, unlike those in held, so a finger id may not come
    // back at any time in the run.
    std::map<std::int64_t, bool> seen;
    int taps = 0, drags = 0, holds = 0;
    for (int frame = 0; frame < count; ++frame) {
      for (const InputEvent& e : frames[frame]) {
        ASSERT_TRUE(e.hasPosition);
        ASSERT_GE(e.position.x, 0);
        ASSERT_LE(e.position.x, screen.x - 1);
        ASSERT_GE(e.position.y, 0);
        ASSERT_LE(e.position.y, screen.y - 1);
        switch (e.type) {
          case InputEventType::TouchDown:
            ASSERT_FALSE(seen[e.finger]) << "finger " << e.finger << " reused at frame " << frame;
            seen[e.finger] = true;
            held[e.finger] = {frame, e.position};
            ASSERT_LE(held.size(), static_cast<size_t>(RandomTouchInputSource::kMaxFingers));
            break;
          case InputEventType::TouchMove:
            ASSERT_TRUE(held.contains(e.finger)) << "move of a lifted finger at frame " << frame;
            held[e.finger].position = e.position;
            ++held[e.finger].moves;
            break;
          case InputEventType::TouchUp: {
            ASSERT_TRUE(held.contains(e.finger)) << "up of a lifted finger at frame " << frame;
            const Held h = held[e.finger];
            EXPECT_EQ(e.position, h.position) << "the finger lifts where it is";
            const int frames = frame - h.since;
            // Move events decide, not distance: on the 1 x 1 screen a drag cannot leave 0,0 but
            // still counts as one. Without moves, 29 frames make a tap and 30 a hold.
            if (h.moves > 0)
              ++drags;
            else if (frames >= 30)
              ++holds;
            else
              ++taps;
            held.erase(e.finger);
            break;
          }
          default:
            FAIL() << "only touches, got type " << static_cast<int>(e.type);
        }
      }
    }
    // Fingers still down when the run stops have no up to check, so their age is limited instead;
    // an older one would mean that its up never came.
    for (const auto& [finger, h] : held)
      EXPECT_LT(count - h.since, RandomTouchInputSource::kMaxGestureFrames);
    EXPECT_GT(taps, 100);
    EXPECT_GT(drags, 100);
    EXPECT_GT(holds, 20);
  }
}

TEST(RandomTouchInputSource, ItsTouchesReachTheInputSystem) {
  InputSystem input;
  input.SetSource(std::make_unique<RandomTouchInputSource>(3, kScreen));
  EXPECT_EQ(input.screenSize(), kScreen);
  std::map<TouchPhase, int> phases;
  for (int i = 0; i < 2000; ++i) {
    input.Sample();
    // A touch counts once for each frame it is listed in, so a long hold adds many Stationary
    // entries but a single Began.
    for (const Touch& t : input.touches()) ++phases[t.phase];
  }
  EXPECT_GT(phases[TouchPhase::Began], 50);
  EXPECT_GT(phases[TouchPhase::Moved], 50);
  EXPECT_GT(phases[TouchPhase::Stationary], 50);
  EXPECT_GT(phases[TouchPhase::Ended], 50);
}

}  // namespace
}  // namespace engine
