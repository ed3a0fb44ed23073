// The demo game played through from its first screen as a child would: the
// menu fades in, Play opens the level select behind the curtain, the first
// level is played to its slot machine (spun by the lever, stepped up and
// down) and its end, and the menu comes back showing the pastry of that level
// with its topping, without fading again; the back key closes the newest panel first and then
// leaves the level for the menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/decoration/decorations.hpp"
#include "game/decoration/slot_machine.hpp"
#include "game/demo/game_run.hpp"
#include "game/menus/main_menu_fade_in.hpp"
#include "toolkit/flow/transition.hpp"

namespace {

using Oskavel::Tools::Transition;
using Oskavel::TumboKruffel::AnimationEventLauncher;
using Oskavel::TumboKruffel::CameraFollow;
using Oskavel::TumboKruffel::CameraValue;
using Oskavel::TumboKruffel::Decorations;
using Oskavel::TumboKruffel::MainMenuFadeIn;
using Oskavel::TumboKruffel::SlotMachine;
using tumbo_test::GameRun;

// Two recorded runs of the demo game are stepped to chosen frames through `GameRun`, and the
// scene, the log and the static state are checked at those stops. `GameRun` notes scene loads with
// their frames, which two helpers read back, while the slot machine's picks are read from its log
// lines. The stops climb through the recording, because the game can only be stepped forward, and
// objects are looked up again after a scene change. What a later stop expects, such as the topping
// on the menu pastry, is taken from what an earlier stop saw.
std::vector<std::string> Scenes(const GameRun& game) {
  std::vector<std::string> out;
  for (const tumbo_test::SceneLoad& l : game.loads()) out.push_back(l.scene);
  return out;
}

/// The frame `scene` loaded for the `nth` time (0 first), or -1.
int LoadFrame(const GameRun& game, const std::string& scene, int nth = 0) {
  for (const tumbo_test::SceneLoad& l : game.loads()) {
    // `nth` counts down only on a matching name, as `&&` skips the decrement otherwise. With loads
    // Menu, LevelSelect, Level1, Menu, asking for Menu with `nth` 1 passes over the first Menu (1
    // becomes 0) and returns the frame of the last.
    if (l.scene == scene && nth-- == 0) return l.frame;
  }
  // Below every real frame, so an `EXPECT_GT` on the result also fails when the scene did not
  // load.
  return -1;
}

/// The topping pictures the slot machine applied, in order, from its log lines.
std::vector<int> Applied(const engine::LogCapture& log) {
  const std::string marker = "Applying type : Topping - Element : ";
  std::vector<int> out;
  for (const engine::LogLine& line : log.Lines()) {
    const auto at = line.text.find(marker);
    // `stoi` reads the digits right after the marker and ignores what follows them; it throws when
    // none are there.
    if (at != std::string::npos) out.push_back(std::stoi(line.text.substr(at + marker.size())));
  }
  return out;
}

TEST(GamePlaythrough, FromTheMenuThroughTheFirstLevelAndItsSlotMachineBackToTheDressedPastry) {
  // Declared ahead of the game, so it catches the start and outlives the run.
  engine::LogCapture log;
  GameRun game;
  game.Start("game_playthrough.json");
  // The `Find` of `GameRun` also returns inactive objects, so a hidden pastry is found and its
  // state can be checked.
  engine::GameObject* pastry = game.Find("Menu Pastry");
  ASSERT_NE(pastry, nullptr);
  EXPECT_FALSE(pastry->activeSelf()) << "at game start the menu shows no pastry";
  auto* fade = game.Find("Scenery")->GetComponent<MainMenuFadeIn>();
  ASSERT_NE(fade, nullptr);
  EXPECT_FALSE(fade->started);
  game.Step(30);
  EXPECT_TRUE(fade->started) << "the menu's timeline started the fade";

  game.StepTo(290);
  ASSERT_EQ(game.scene(), "LevelSelect") << "Play opened the level select";
  EXPECT_GT(LoadFrame(game, "LevelSelect"), 63) << "behind the curtain, after the tap";
  ASSERT_NE(Transition::Instance(), nullptr);
  EXPECT_FALSE(Transition::Instance()->loading()) << "the curtain opened before the next tap";

  game.StepTo(1700);
  ASSERT_EQ(game.scene(), "Level1");
  EXPECT_TRUE(log.Contains("Enter waypoint Finish")) << "the level's recording, shifted, crosses the level";
  auto* machine = engine::FindObjectOfType<SlotMachine>();
  ASSERT_NE(machine, nullptr);
  EXPECT_TRUE(machine->_basePresent) << "past the finish the pastry waits in the slot machine";
  EXPECT_EQ(CameraFollow::Instance()->_anchoredTo.Get(), machine) << "the camera flew in";
  ASSERT_EQ(Applied(log).size(), 1u) << "the wheel spun by itself and dressed the pastry";

  game.StepTo(2200);
  // The capture still holds the wheel's own first pick, so four more make five: the lever, up,
  // down and down.
  const std::vector<int> applied = Applied(log);
  ASSERT_EQ(applied.size(), 5u) << log.Text();
  EXPECT_NE(applied[1], applied[0]) << "the lever spun the wheel to another picture";
  EXPECT_EQ(applied[2], (applied[1] + 1) % 16) << "up";
  EXPECT_EQ(applied[3], applied[1]) << "down";
  // Adding 15 is one step back on the 16 pictures without a negative operand to `%`: from picture
  // 0 it gives 15, where 0 - 1 would give -1. The step up wraps likewise, from 15 to 0.
  EXPECT_EQ(applied[4], (applied[1] + 15) % 16) << "down again";
  EXPECT_FALSE(machine->_basePresent) << "Go! let the pastry roll on to the level's end";
  // The last pick is the one that counts; its material is compared with the menu's topping after
  // the scene change.
  const Decorations::DecorationData* chosen =
      Decorations::GetDefaultData()->GetDecorationData(Decorations::BasePart::Topping, applied[4]);
  ASSERT_NE(chosen, nullptr);

  game.StepTo(2950);
  EXPECT_EQ(Scenes(game), (std::vector<std::string>{"Menu", "LevelSelect", "Level1", "Menu"}));
  // `GameRun` set `Default` when it was built, so this value comes from the run itself.
  EXPECT_EQ(AnimationEventLauncher::launchValue, CameraValue::Value_1)
      << "the level end set the launch value";
  pastry = game.Find("Menu Pastry");
  ASSERT_NE(pastry, nullptr);
  EXPECT_TRUE(pastry->activeSelf()) << "back from a level the menu shows its pastry";
  auto* body = pastry->transform().GetChild(0)->gameObject().GetComponent<engine::Renderer>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->sharedMaterial()->name, "Dough") << "wearing Level1's body";
  engine::GameObject* topping = game.Find("Topping");
  ASSERT_NE(topping, nullptr);
  // Needs the topping and its parents active, not just its own flag.
  EXPECT_TRUE(topping->activeInHierarchy()) << "and the topping of the slot machine";
  EXPECT_EQ(topping->GetComponent<engine::Renderer>()->sharedMaterial(), chosen->material);
  fade = game.Find("Scenery")->GetComponent<MainMenuFadeIn>();
  EXPECT_TRUE(fade->started) << "the fade was skipped";
  EXPECT_FALSE(Transition::Instance()->loading()) << "the curtain is open on the menu";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST(GamePlaythrough, TheBackKeyClosesTheNewestPanelThenLeavesTheLevel) {
  engine::LogCapture log;
  GameRun game;
  game.Start("game_back_key.json");
  game.StepTo(320);
  ASSERT_EQ(game.scene(), "LevelSelect");
  engine::GameObject* help = game.Find("Help Panel");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->activeSelf()) << "the help button opened the panel";
  game.StepTo(345);
  EXPECT_FALSE(help->activeSelf()) << "the back key closed it";
  EXPECT_EQ(game.scene(), "LevelSelect") << "and did not leave";

  game.StepTo(720);
  ASSERT_EQ(game.scene(), "Level3") << "the entry tapped after the panel closed";
  engine::GameObject* pause = game.Find("Pause Panel");
  ASSERT_NE(pause, nullptr);
  EXPECT_TRUE(pause->activeSelf());
  game.StepTo(800);
  EXPECT_FALSE(pause->activeSelf()) << "the first back press closed the pause panel";
  EXPECT_EQ(game.scene(), "Level3");
  // Still untouched while the level runs; it changes between here and frame 1000, when the game
  // leaves for the menu.
  EXPECT_EQ(AnimationEventLauncher::launchValue, CameraValue::Default);

  game.StepTo(1000);
  EXPECT_EQ(Scenes(game), (std::vector<std::string>{"Menu", "LevelSelect", "Level3", "Menu"}));
  // Index 1 is the second Menu load; index 0 is the start itself, noted at frame 0.
  EXPECT_GT(LoadFrame(game, "Menu", 1), 822) << "the second press went home";
  EXPECT_EQ(AnimationEventLauncher::launchValue, CameraValue::Value_1);
  EXPECT_TRUE(game.Find("Menu Pastry")->activeSelf());
  EXPECT_FALSE(log.Contains("Exit application")) << "nothing quit";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
