/*
 * Checks the static Input facade as game code uses it, from a component's Update in a running
 * world, and also with no world at all. Play installs a recording as the source, adds a watcher
 * component and steps the world. In each Update the watcher appends a line to the vector that
 * gSeen points to, and the tests compare those lines with the expected frames.
 */
#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/scene/component_type.hpp"
#include "support/input_trace.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;

// Points at the local vector of the running Play call. Watchers write through it without a check,
// so a world that holds a watcher may be stepped only inside Play.
std::vector<std::string>* gSeen = nullptr;

/// Writes down what the facade shows in each Update.
class InputWatcher : public engine::Component {
 public:
  static void Describe(engine::Fields<InputWatcher>&) {}
  void Update() override {
    std::string line;
    for (const engine::Touch& t : Input::touches()) {
      line += "f" + std::to_string(t.fingerId) + " " + engine::testing::PhaseName(t.phase) + "; ";
    }
    if (Input::GetMouseButtonDown(0)) line += "m0 down; ";
    if (Input::GetMouseButtonUp(0)) line += "m0 up; ";
    if (Input::GetKeyDown("escape")) line += "escape down; ";
    if (Input::GetButtonDown("Cancel")) line += "Cancel down; ";
    if (Input::anyKeyDown()) line += "any; ";
    const engine::Vector3 m = Input::mousePosition();
    line +=
        "at " + std::to_string(int(m.x)) + "," + std::to_string(int(m.y)) + "," + std::to_string(int(m.z));
    gSeen->push_back(line);
  }
};
TUMBO_COMPONENT(InputWatcher, "Tests.InputWatcher");

class InputInWorld : public tumbo_test::WorldTest {
 protected:
  std::vector<std::string> Play(const engine::InputRecording& recording, int frames) {
    std::vector<std::string> seen;
    gSeen = &seen;
    engine::InputSystem* input = world().GetSystem<engine::InputSystem>();
    EXPECT_NE(input, nullptr) << "every world has an input system";
    if (input == nullptr) return seen;
    input->SetSource(std::make_unique<engine::RecordingInputSource>(recording));
    world().CreateGameObject("watcher")->AddComponent<InputWatcher>();
    Step(frames);
    gSeen = nullptr;
    return seen;
  }
};

TEST_F(InputInWorld, UpdatesSeeTheStateSampledAtTheStartOfTheFrame) {
  const engine::InputRecording recording =
      engine::InputRecording()
          .Add(0, {InputEvent::TouchDown(31, {5, 5}), InputEvent::TouchUp(31), InputEvent::MouseMove({7, 8}),
                   InputEvent::MouseDown(0), InputEvent::MouseUp(0)})
          .Add(2, {InputEvent::KeyDown(KeyCode::Escape)});
  // The tap and the click are recorded wholly in frame 0 but take two Updates, as their ups are
  // held back to frame 1. An up is not a press, so "any" is absent there. Escape also reads as the
  // Cancel button, and the mouse position stays until the next move.
  const std::vector<std::string> want = {"f0 Began; m0 down; any; at 7,8,0", "f0 Ended; m0 up; at 7,8,0",
                                         "escape down; Cancel down; any; at 7,8,0", "at 7,8,0"};
  EXPECT_EQ(Play(recording, 4), want);
  // In the old world the first watcher would still be alive and add its own lines to the second
  // run.
  Restart();
  EXPECT_EQ(Play(recording, 4), want) << "a new world replays the same recording the same way";
}

TEST(Input, ReadsNothingWithoutAWorld) {
  // Stops the test if a world is still current, since the reads below would then go to that
  // world's input.
  ASSERT_EQ(engine::World::Current(), nullptr);
  EXPECT_EQ(Input::system(), nullptr);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::touches().empty());
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKeyDown("escape"));
  EXPECT_EQ(Input::mousePosition(), (engine::Vector3{0, 0, 0}));
}

TEST_F(InputInWorld, UnknownNamesReadFalseAndLogOncePerNameInEachWorld) {
  // Three reads per name must log once, and the second pass, in a new world, must log again. A
  // process-wide list of reported names would fail that pass.
  for (int run = 0; run < 2; ++run) {
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(Input::GetKey("hyper"));
      EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    }
    EXPECT_EQ(log.Count("Unknown key name: hyper"), 1) << "world " << run;
    EXPECT_EQ(log.Count("Input button is not set up: Fire1"), 1) << "world " << run;
    Restart();
  }
}

}  // namespace
