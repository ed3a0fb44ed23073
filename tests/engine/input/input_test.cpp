#include "engine/input/input.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"

namespace engine {
namespace {

using E = InputEvent;

TEST(Input, ReadsTheCurrentSystemAndNothingWithoutOne) {
  ASSERT_EQ(InputSystem::Current(), nullptr);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_FALSE(Input::GetKeyDown("escape"));
  EXPECT_EQ(Input::mousePosition(), (Vector3{0, 0, 0}));

  {
    InputSystem input;
    InputSystem::SetCurrent(&input);
    input.SetSource(std::make_unique<RecordingInputSource>(InputRecording().Add(
        0, {E::TouchDown(4, {1, 2}), E::MouseMove({3, 4}), E::MouseDown(0), E::KeyDown(KeyCode::Escape)})));
    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches().at(0).position, (Vector2{1, 2}));
    EXPECT_EQ(Input::mousePosition(), (Vector3{3, 4, 0}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_TRUE(Input::anyKeyDown());
  }
  EXPECT_EQ(InputSystem::Current(), nullptr) << "a destroyed current system clears itself";
}

TEST(Input, UnknownNamesReadFalseAndLogOncePerName) {
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Input::GetKey("hyper"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  }
  EXPECT_EQ(log.Count("Unknown key name: hyper"), 1);
  EXPECT_EQ(log.Count("Input button is not set up: Fire1"), 1);
}

}  // namespace
}  // namespace engine
