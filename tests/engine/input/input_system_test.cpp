/*
 * Feeds scripted events to an InputSystem and checks what each sampled frame shows. The table
 * tests pair a recording with one expected line per frame, and Replay produces the lines to
 * compare. The rule behind many rows is that a finger, button or key goes down or up at most once
 * per frame: a further change waits for a later Sample, so no press is lost to a release in the
 * same frame. Other tests call Sample themselves, because they read deltas, named buttons or the
 * screen size between frames.
 */
#include "engine/input/input_system.hpp"

#include <gtest/gtest.h>

#include "engine/input/recording_input_source.hpp"
#include "support/input_trace.hpp"

namespace engine {
namespace {

using E = InputEvent;
using testing::Replay;

// A scripted session with its expected text, one entry of frames for each Sample. The number of
// entries is also the number of frames replayed, so adding an entry makes the replay run longer.
struct Case {
  const char* name;
  InputRecording recording;
  std::vector<std::string> frames;
};

void ExpectTrace(const Case& c) { EXPECT_EQ(Replay(c.recording, int(c.frames.size())), c.frames) << c.name; }

TEST(InputSystem, TouchPhasesFollowTheOneTransitionRule) {
  // In the third row, frame 0 takes the down at 1,1 and holds back the rest; frame 1 takes the up,
  // frame 2 the down at 2,2, and frame 3 has no event left and shows Stationary. In the fourth row
  // the move to 9,9 must not overtake the waiting up, so the touch still ends at 1,1. In the last
  // row the finger that goes down in frame 1 becomes f2, because f0 and f1 are still shown as
  // Ended in that frame.
  const Case cases[] = {
      {"a tap within one frame is a press, then a release",
       InputRecording().Add(0, {E::TouchDown(77, {10, 20}), E::TouchUp(77)}),
       {"f0 Began 10,20", "f0 Ended 10,20", ""}},
      {"moves before the up land in the press frame, the up keeps its position",
       InputRecording().Add(0, {E::TouchDown(5, {0, 0}), E::TouchMove(5, {3, 4}), E::TouchUp(5, {6, 8})}),
       {"f0 Began 3,4", "f0 Ended 6,8", ""}},
      {"down, up, down in one frame spread over three frames",
       InputRecording().Add(0, {E::TouchDown(1, {1, 1}), E::TouchUp(1), E::TouchDown(1, {2, 2})}),
       {"f0 Began 1,1", "f0 Ended 1,1", "f0 Began 2,2", "f0 Stationary 2,2"}},
      {"events after a held-back up wait with it",
       InputRecording().Add(0, {E::TouchDown(1, {1, 1}), E::TouchUp(1), E::TouchMove(1, {9, 9})}),
       {"f0 Began 1,1", "f0 Ended 1,1", ""}},
      {"held still is stationary, moved is moved, a move to the same place is stationary",
       InputRecording()
           .Add(0, E::TouchDown(3, {5, 5}))
           .Add(2, E::TouchMove(3, {6, 5}))
           .Add(3, E::TouchMove(3, {6, 5}))
           .Add(4, E::TouchUp(3)),
       {"f0 Began 5,5", "f0 Stationary 5,5", "f0 Moved 6,5", "f0 Stationary 6,5", "f0 Ended 6,5", ""}},
      {"a cancelled finger ends as canceled",
       InputRecording().Add(0, E::TouchDown(3, {5, 5})).Add(1, E::TouchCancel(3)),
       {"f0 Began 5,5", "f0 Canceled 5,5", ""}},
      {"a held-back finger does not hold back another",
       InputRecording()
           .Add(0, {E::TouchDown(1, {1, 1}), E::TouchUp(1), E::TouchDown(2, {2, 2}), E::TouchUp(2, {3, 3})})
           .Add(1, E::TouchDown(4, {4, 4})),
       {"f0 Began 1,1; f1 Began 2,2", "f0 Ended 1,1; f1 Ended 3,3; f2 Began 4,4", "f2 Stationary 4,4"}},
  };
  for (const Case& c : cases) ExpectTrace(c);
}

TEST(InputSystem, SystemFingerIdsMapToSmallStableIds) {
  // A new finger gets the smallest id that no listed touch holds. In the second row, finger 42
  // becomes f2 because f0 is still listed as Ended, and finger 43 gets f0 one frame later. The
  // list keeps the order in which fingers went down, not the order of ids, so that reused f0 comes
  // last.
  const Case cases[] = {
      {"arbitrary ids become 0 and 1 in the order they went down",
       InputRecording().Add(0, {E::TouchDown(1000, {1, 1}), E::TouchDown(-5, {2, 2})}),
       {"f0 Began 1,1; f1 Began 2,2"}},
      {"an ended finger keeps its id for its last frame, then the id is free again",
       InputRecording()
           .Add(0, {E::TouchDown(1000, {1, 1}), E::TouchDown(-5, {2, 2})})
           .Add(1, {E::TouchUp(1000), E::TouchDown(42, {3, 3})})
           .Add(2, E::TouchDown(43, {4, 4})),
       {"f0 Began 1,1; f1 Began 2,2", "f0 Ended 1,1; f1 Stationary 2,2; f2 Began 3,3",
        "f1 Stationary 2,2; f2 Stationary 3,3; f0 Began 4,4"}},
      {"a repeated down is a move, in a later frame or in the same one",
       InputRecording()
           .Add(0, {E::TouchDown(9, {1, 1}), E::TouchDown(9, {2, 2})})
           .Add(1, E::TouchDown(9, {4, 4})),
       {"f0 Began 2,2", "f0 Moved 4,4"}},
      {"a move or an up of a finger that is not down is ignored",
       InputRecording().Add(0, {E::TouchMove(3, {1, 1}), E::TouchUp(3), E::TouchCancel(4)}),
       {""}},
  };
  for (const Case& c : cases) ExpectTrace(c);
}

TEST(InputSystem, MouseButtonsAndKeysFollowTheOneTransitionRule) {
  // The rule is applied per button: in the third row button 2 goes down in frame 0 although the up
  // of button 0 is waiting. A repeated down changes nothing here, whereas for a finger it counts
  // as a move. Mouse moves skip the queue: the move to 5,5 comes after the held-back up but
  // already shows in frame 0.
  const Case cases[] = {
      {"a click within one frame",
       InputRecording().Add(0, {E::MouseDown(0), E::MouseUp(0)}),
       {"m0 down", "m0 up", ""}},
      {"down, up, down in one frame",
       InputRecording().Add(0, {E::MouseDown(1), E::MouseUp(1), E::MouseDown(1)}),
       {"m1 down", "m1 up", "m1 down", "m1 held"}},
      {"buttons are independent",
       InputRecording().Add(0, {E::MouseDown(0), E::MouseUp(0), E::MouseDown(2)}),
       {"m0 down; m2 down", "m0 up; m2 held"}},
      {"a repeated down and an up without a down are ignored",
       InputRecording()
           .Add(0, {E::MouseUp(0), E::MouseDown(0)})
           .Add(1, E::MouseDown(0))
           .Add(2, E::MouseUp(0)),
       {"m0 down", "m0 held", "m0 up", ""}},
      {"buttons outside 0..2 are ignored",
       InputRecording().Add(0, {E::MouseDown(3), E::MouseDown(-1)}),
       {""}},
      {"mouse moves are never held back",
       InputRecording().Add(0, {E::MouseMove({1, 1}), E::MouseDown(0), E::MouseUp(0), E::MouseMove({5, 5})}),
       {"m0 down; at 5,5", "m0 up; at 5,5"}},
      {"a key tap within one frame, and a key repeat ignored",
       InputRecording()
           .Add(0, {E::KeyDown(KeyCode::Space), E::KeyUp(KeyCode::Space)})
           .Add(2, {E::KeyDown(KeyCode::Escape)})
           .Add(3, {E::KeyDown(KeyCode::Escape)}),
       {"space down", "space up", "escape down", "escape held"}},
  };
  for (const Case& c : cases) ExpectTrace(c);
}

TEST(InputSystem, SynthesizedEventsAreIgnored) {
  E mouseMove = E::MouseMove({10, 20});
  E mouseDown = E::MouseDown(0);
  E touchDown = E::TouchDown(-1, {30, 40});
  // Only the flag marks these as copies. Without it the mouse press would show as m0 down and the
  // touch as a second finger, f1.
  mouseMove.synthesized = mouseDown.synthesized = touchDown.synthesized = true;
  ExpectTrace({"a touch seen once, not again as the mouse",
               InputRecording().Add(0, {E::TouchDown(8, {10, 20}), mouseMove, mouseDown, touchDown}),
               {"f0 Began 10,20"}});
}

TEST(InputSystem, DeltaIsZeroWhenBeganThenTheMovementSinceTheLastFrame) {
  InputSystem input;
  input.SetSource(std::make_unique<RecordingInputSource>(
      InputRecording()
          .Add(0, {E::TouchDown(1, {10, 10}), E::TouchMove(1, {12, 10})})
          .Add(1, {E::TouchMove(1, {15, 11}), E::TouchMove(1, {20, 14})})
          .Add(2, E::TouchUp(1, {21, 14}))));
  // Frame 0 ends at 12,10 but the touch has just begun, so its delta is zero. Frame 1 measures
  // from there to its last move, 20,14, which gives 8,4; the stop at 15,11 does not matter. In
  // frame 2 the up carries its own position, 21,14, and adds 1,0.
  for (const Vector2 want : {Vector2{0, 0}, Vector2{8, 4}, Vector2{1, 0}}) {
    input.Sample();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, want) << "frame " << input.frameIndex();
  }
  EXPECT_EQ(input.GetTouch(1).fingerId, -1) << "an index past the list gives an empty touch";
}

TEST(InputSystem, NamedButtonsReadTheirKeysAndResetClearsTheFrame) {
  InputSystem input;
  input.SetSource(std::make_unique<RecordingInputSource>(
      InputRecording()
          .Add(0, {E::KeyDown(KeyCode::Escape), E::KeyDown(KeyCode::Return)})
          .Add(1, E::MouseDown(1))));
  input.Sample();
  EXPECT_TRUE(input.GetButtonDown("Cancel"));
  EXPECT_TRUE(input.GetButton("Submit"));
  EXPECT_FALSE(input.GetButtonDown("Jump"));
  EXPECT_FALSE(input.GetButtonDown("cancel")) << "names are case-sensitive";
  EXPECT_FALSE(input.GetButtonDown("Fire"));
  EXPECT_TRUE(input.anyKeyDown());
  // The reset clears the state shown for this frame, but the recording has no key up, so the keys
  // still count as pressed at the next Sample. They come back as held, not as newly down.
  input.ResetInputAxes();
  EXPECT_FALSE(input.GetButtonDown("Cancel"));
  EXPECT_FALSE(input.GetKey(KeyCode::Return));
  EXPECT_FALSE(input.anyKeyDown());

  input.Sample();
  EXPECT_TRUE(input.GetButton("Cancel")) << "held again after the reset frame";
  EXPECT_FALSE(input.GetButtonDown("Cancel"));
  // Escape and Return are only held in this frame, so the press of mouse button 1 is the one thing
  // that can make this true.
  EXPECT_TRUE(input.anyKeyDown()) << "a mouse button counts as a key";
}

TEST(InputSystem, ScreenSizeComesFromTheSourceAndItsEvents) {
  InputSystem input;
  // The size that holds until a source is set. SetSource then applies the recording's own size at
  // once, while the event recorded for frame 1 waits for the second Sample.
  EXPECT_EQ(input.screenSize(), (Vector2Int{1280, 720}));
  InputRecording recording;
  recording.SetScreen(Vector2Int{800, 600});
  recording.Add(1, E::ScreenSize({1024, 768}));
  input.SetSource(std::make_unique<RecordingInputSource>(recording));
  EXPECT_EQ(input.screenSize(), (Vector2Int{800, 600})) << "known before the first frame";
  input.Sample();
  EXPECT_EQ(input.screenSize(), (Vector2Int{800, 600}));
  input.Sample();
  EXPECT_EQ(input.screenSize(), (Vector2Int{1024, 768}));
}

TEST(InputSystem, ReplayingARecordingTwiceGivesTheSameStates) {
  InputRecording recording;
  // Events fall on frames 0, 3, 6 and so on up to 39, and many are irregular on purpose: moves and
  // ups of fingers that are not down, and downs with their ups in one frame. x stays below 50;
  // frame 9, for example, gives 63 % 50 = 13.
  for (int f = 0; f < 40; f += 3) {
    const float x = float(f * 7 % 50);
    recording.Add(f, {E::TouchDown(f % 4, {x, 1}), E::TouchMove(f % 4 + 1, {x, 2}), E::TouchUp((f + 1) % 4),
                      E::MouseMove({x, x}), E::MouseDown(f % 3), E::MouseUp((f + 2) % 3),
                      E::KeyDown(KeyCode::Space), E::KeyUp(KeyCode::Space)});
  }
  // Frames 40 to 44 have no events of their own, which leaves room for held-back ones to show.
  const std::vector<std::string> first = Replay(recording, 45);
  EXPECT_EQ(Replay(recording, 45), first);
}

}  // namespace
}  // namespace engine
