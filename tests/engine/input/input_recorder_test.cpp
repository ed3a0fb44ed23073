#include "engine/input/input_recorder.hpp"

#include <gtest/gtest.h>

#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "support/input_trace.hpp"

namespace engine {
namespace {

using E = InputEvent;

TEST(InputRecorder, ARecordedSessionReplaysToTheSameStates) {
  // The live source here is a recording too; what matters is that the
  // recorder keeps each frame's new events, not the ones the system held back.
  // Played on a screen of the recorded size, as a live session sees its own.
  struct ScreenOfTheSession {
    ScreenOfTheSession() { Screen::SetSize(1024, 768); }
    ~ScreenOfTheSession() { Screen::SetSize(800, 600); }
  } screen;
  InputRecording live;
  live.SetScreen(Vector2Int{1024, 768});
  live.Add(0, {E::TouchDown(55, {10, 10}), E::TouchUp(55), E::MouseDown(0), E::MouseUp(0)})
      .Add(1, {E::TouchDown(56, {20, 20})})
      .Add(3, {E::TouchMove(56, {25, 20}), E::KeyDown(KeyCode::Space), E::KeyUp(KeyCode::Space)})
      .Add(4, {E::TouchUp(56)});

  InputSystem input;
  auto* recorder = static_cast<InputRecorder*>(
      input.SetSource(std::make_unique<InputRecorder>(std::make_unique<RecordingInputSource>(live))));
  std::vector<std::string> seen;
  for (int i = 0; i < 7; ++i) {
    input.Sample();
    seen.push_back(testing::Describe(input));
  }
  const InputRecording saved = InputRecording::Parse(recorder->recording().ToJson(), "session.json");
  EXPECT_EQ(saved, live);
  EXPECT_EQ(testing::Replay(saved, 7), seen);
}

}  // namespace
}  // namespace engine
