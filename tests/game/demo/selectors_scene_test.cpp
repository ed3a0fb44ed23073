// The Selectors demo scene played from its input recording: a tap fires a
// selector list that plays an interaction (an animator trigger, an object
// switched off by name, a delayed second selector) and switches the game
// state, which turns a state-driven light off and, at the next tap, on.

#include <gtest/gtest.h>

#include "engine/animation/animator.hpp"
#include "engine/app/source_tree.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"

namespace {

std::filesystem::path Source() { return engine::SourceDir(); }

TEST(SelectorsScene, ATapPlaysTheInteractionAndSwitchesTheState) {
  engine::LogCapture log;
  engine::World world({.contentRoot = Source() / "content"});
  world.GetSystem<engine::InputSystem>()->SetSource(
      std::make_unique<engine::RecordingInputSource>(Source() / "content/recordings/selectors_taps.json"));
  world.scenes().LoadSceneNow("Selectors");
  engine::GameObject* lid = engine::GameObject::Find("Lid");
  engine::GameObject* light = engine::GameObject::Find("Light");
  auto* mascot = engine::GameObject::Find("Mascot")->GetComponent<engine::Animator>();
  ASSERT_TRUE(lid && light && mascot);

  struct Check {
    int frame;
    bool lidActive;
    bool lightEnabled;
    const char* state;
  };
  int frame = 0;
  for (const Check& c :
       {Check{5, true, true, "Idle"}, Check{13, false, false, "Wave"}, Check{52, false, false, "Cheer"},
        Check{80, false, false, "Idle"}, Check{95, false, true, "Wave"}}) {
    for (; frame < c.frame; ++frame) world.Frame(1.0f / 60.0f);
    EXPECT_EQ(lid->activeSelf(), c.lidActive) << c.frame;
    EXPECT_EQ(light->components().back()->enabled(), c.lightEnabled) << c.frame;
    EXPECT_TRUE(mascot->GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.frame << " " << c.state;
  }
  const std::string text = log.Text();
  const std::vector<std::string> order = {
      "Tap Button", "State off Light", "Animator Mascot enters Wave", "Animator Mascot enters Cheer",
      "Tap Button", "State on Light"};
  size_t at = 0;
  for (const std::string& line : order) {
    at = text.find(line, at);
    ASSERT_NE(at, std::string::npos) << line;
    ++at;
  }
  EXPECT_EQ(log.Count("Tap Button"), 2);
  for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
