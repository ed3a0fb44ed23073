/*
 * Checks how an input recording is read from JSON text, built in code and written back. Bad input
 * goes through ErrorOf, which turns the ContentError thrown by Parse into its message, so a table
 * can pin the exact wording. Good input is compared event by event, then as a whole recording
 * after a trip through ToJson and Parse and another through Save and Load. The tests share no
 * state, and the one that touches the disk makes its own file and removes it.
 */
#include "engine/input/input_recording.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/error.hpp"

namespace engine {
namespace {

using E = InputEvent;

// Only ContentError is caught, so another exception type escapes and fails the test. The path is
// just a label for the messages, since Parse is handed the text itself. Input that parses gives
// "no error", which matches no row of the table.
std::string ErrorOf(const std::string& text) {
  try {
    (void)InputRecording::Parse(text, "levels/taps.json");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "no error";
}

TEST(InputRecording, MalformedFilesNameTheFileThePointerAndTheProblem) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"frames": [)", "levels/taps.json /: not valid JSON at line 1, column 13 (byte 13)"},
      {"{\n  \"frames\": [\n    {\"frame\": 0,,}\n  ]\n}",
       "levels/taps.json /: not valid JSON at line 3, column 17 (byte 33)"},
      {R"([])", "levels/taps.json /: expected an object, got []"},
      {R"({})", R"(levels/taps.json /: missing field "frames")"},
      {R"({"frames": [], "speed": 1})", "levels/taps.json /speed: unknown field"},
      {R"({"version": 2, "frames": []})", "levels/taps.json /version: unsupported version 2 (expected 1)"},
      {R"({"screen": [0, 720], "frames": []})",
       "levels/taps.json /screen: expected [width, height], two whole numbers of pixels from 1 to 65536, got "
       "[0,720]"},
      {R"({"frames": {}})", "levels/taps.json /frames: expected an array, got {}"},
      {R"({"frames": [{}]})", R"(levels/taps.json /frames/0: missing field "frame")"},
      {R"({"frames": [{"frame": -1}]})",
       "levels/taps.json /frames/0/frame: expected a frame index from 0 to 2147483647, got -1"},
      {R"({"frames": [{"frame": 1.5}]})", "levels/taps.json /frames/0/frame: expected an integer, got 1.5"},
      {R"({"frames": [{"frame": 5}, {"frame": 5}]})",
       "levels/taps.json /frames/1/frame: frames must be in increasing order: 5 after 5"},
      {R"({"frames": [{"frame": 5}, {"frame": 9}, {"frame": 3}]})",
       "levels/taps.json /frames/2/frame: frames must be in increasing order: 3 after 9"},
      {R"({"frames": [{"frame": 0, "touchs": []}]})", "levels/taps.json /frames/0/touchs: unknown field"},
      {R"({"frames": [{"frame": 0, "touches": [{"finger": 1, "phase": "tap", "position": [1, 2]}]}]})",
       R"(levels/taps.json /frames/0/touches/0/phase: unknown touch phase "tap" (expected down, move, up or cancel))"},
      {R"({"frames": [{"frame": 0, "touches": [{"finger": 1, "phase": "up"}, {"finger": 1, "phase": "down"}]}]})",
       R"(levels/taps.json /frames/0/touches/1: missing field "position")"},
      {R"({"frames": [{"frame": 0, "touches": [{"finger": "a", "phase": "up"}]}]})",
       R"(levels/taps.json /frames/0/touches/0/finger: expected an integer, got "a")"},
      {R"({"frames": [{"frame": 0, "touches": [{"finger": 1, "phase": "move", "position": [1]}]}]})",
       "levels/taps.json /frames/0/touches/0/position: expected [x, y] in pixels, got [1]"},
      {R"({"frames": [{"frame": 0, "touches": [{"finger": 1, "phase": "move", "position": [1, 1e300]}]}]})",
       "levels/taps.json /frames/0/touches/0/position: position out of range: [1,1e+300]"},
      {R"({"frames": [{"frame": 0, "mouse": [{"phase": "down", "button": 3}]}]})",
       "levels/taps.json /frames/0/mouse/0/button: expected a mouse button 0, 1 or 2, got 3"},
      {R"({"frames": [{"frame": 0, "mouse": [{"phase": "move"}]}]})",
       R"(levels/taps.json /frames/0/mouse/0: missing field "position")"},
      {R"({"frames": [{"frame": 0, "mouse": [{"phase": "up", "button": 0, "synthesized": 1}]}]})",
       "levels/taps.json /frames/0/mouse/0/synthesized: expected true or false, got 1"},
      {R"({"frames": [{"frame": 0, "keys": [{"key": "space", "phase": "down"}, {"key": "esc", "phase": "down"}]}]})",
       R"(levels/taps.json /frames/0/keys/1/key: unknown key "esc")"},
      {R"({"frames": [{"frame": 0, "keys": [{"key": "space", "phase": "held"}]}]})",
       R"(levels/taps.json /frames/0/keys/0/phase: unknown key phase "held" (expected down or up))"},
      {R"({"frames": [{"frame": 0, "keys": [{"key": "a", "phase": "up", "a/b": 1}]}]})",
       "levels/taps.json /frames/0/keys/0/a~1b: unknown field"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// A frame's events come out as screen size, touches, mouse, keys, whatever their kind, and in list
// order within a kind. A button entry with a position becomes a move followed by the press, so the
// size and five entries of frame 2 give seven events. Finger 9000000000 does not fit in 32 bits.
TEST(InputRecording, ReadsEveryKindOfEntry) {
  const InputRecording r = InputRecording::Parse(R"({
    "version": 1, "screen": [800, 600],
    "frames": [
      {"frame": 2, "screen": [400, 300],
       "touches": [{"finger": 9000000000, "phase": "down", "position": [1.5, 2]}, {"finger": 9000000000, "phase": "up"}],
       "mouse": [{"phase": "down", "button": 2, "position": [3, 4]}, {"phase": "move", "position": [5, 6], "synthesized": true}],
       "keys": [{"key": "Escape", "phase": "down"}]},
      {"frame": 7}
    ]})",
                                                 "r.json");
  EXPECT_EQ(r.screen(), (Vector2Int{800, 600}));
  E synthesizedMove = E::MouseMove({5, 6});
  synthesizedMove.synthesized = true;
  const std::vector<E> want = {E::ScreenSize({400, 300}),
                               E::TouchDown(9000000000, {1.5f, 2}),
                               E::TouchUp(9000000000),
                               E::MouseMove({3, 4}),
                               E::MouseDown(2),
                               synthesizedMove,
                               E::KeyDown(KeyCode::Escape)};
  const auto got = r.EventsAt(2);
  EXPECT_EQ(std::vector<E>(got.begin(), got.end()), want);
  // The count is one past the last frame that has events: 2 + 1 = 3, although the file also lists
  // frame 7.
  EXPECT_EQ(r.frameCount(), 3) << "a frame without events adds nothing";
}

TEST(InputRecording, SavedFilesReadBackTheSame) {
  InputRecording r;
  r.SetScreen(Vector2Int{1920, 1080});
  E synthesized = E::MouseDown(0);
  synthesized.synthesized = true;
  r.Add(0,
        {E::TouchDown(-3, {0.1f, 719.9f}), E::TouchMove(-3, {1e-3f, 2}), E::TouchUp(-3, {4, 5}),
         E::TouchCancel(8), E::MouseMove({7.25f, 8}), E::MouseDown(1), synthesized, E::KeyDown(KeyCode::F12)})
      .Add(12, {E::ScreenSize({640, 480}), E::KeyUp(KeyCode::Alpha7)});
  EXPECT_EQ(InputRecording::Parse(r.ToJson(), "text"), r);
  // 0.1f widened to double would print as 0.10000000149011612; the short form must still read back
  // to the same float.
  EXPECT_NE(r.ToJson().find("0.1,"), std::string::npos) << "floats are written short";

  // The process id keeps test processes running at the same time from sharing one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("input_recording_" + std::to_string(getpid()) + ".json");
  r.Save(file);
  EXPECT_EQ(InputRecording::Load(file), r);
  // Save must leave no temporary file beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  std::filesystem::remove(file);
  try {
    (void)InputRecording::Load(file);
    // Reached only if Load returns, which would otherwise let the test pass without checking the
    // message.
    ADD_FAILURE() << "a missing file loads";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + " /: cannot open the file");
  }
}

}  // namespace
}  // namespace engine
