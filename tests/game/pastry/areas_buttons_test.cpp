/*
 * Plays the skip and respawn buttons through the level: the pastry reaches checkpoints, dies and
 * respawns, and the tests watch the buttons' state and the pastry's position. The skip button and
 * its children appear once the deaths at a checkpoint reach the level's assist limit, and a click
 * on it brings the pastry to the next checkpoint. The respawn button kills the pastry without
 * counting the death. Clicks go to the button component or come from an event list in the content,
 * and a step is run after a change so that the scripts can update what is shown.
 */
#include <gtest/gtest.h>

#include "engine/ui/selectable.hpp"
#include "game/pastry/areas_fixture.hpp"
#include "game/pastry/enable_game_object_area.hpp"
#include "game/pastry/force_next_spawn.hpp"
#include "game/pastry/force_respawn.hpp"

namespace {

using engine::Vector3;
using Oskavel::TumboKruffel::ForceNextSpawn;
using Strings = std::vector<std::string>;

// The skip button with two hidden children, and the respawn button.
constexpr const char* kButtons = R"(,
  {"name": "Skip", "components": [{"type": "Button"}, {"type": "ForceNextSpawn"}],
   "children": [{"name": "Arrow", "active": false}, {"name": "Label", "active": false}]},
  {"name": "Again", "components": [{"type": "Button"}, {"type": "ForceRespawn"}]})";

class Buttons : public tumbo_test::AreaLevel {
 protected:
  // Hands the click straight to the button component, without pointer position or hit test.
  // Whether it has any effect is then up to the button's interactable flag.
  void Click(const char* name) {
    engine::PointerEventData data;
    Object(name).GetComponent<engine::Button>()->OnPointerClick(data);
  }
  void EnterCheckpoint(const char* name) {
    Place(Object(name).transform().position() - Vector3{0, 0.5f, 0});
    Step(2, 0.02f);
  }
  /// Children shown and the button interactable, together.
  [[nodiscard]] bool SkipShown() {
    // Both children and the button must agree. The arrow's state is returned, and a disagreement
    // is reported as a failure without ending the test.
    const bool arrow = Object("Arrow").activeSelf();
    EXPECT_EQ(Object("Label").activeSelf(), arrow);
    EXPECT_EQ(Object("Skip").GetComponent<engine::Button>()->interactable, arrow);
    return arrow;
  }
  void DieTwice() {
    for (int i = 0; i < 2; ++i) {
      DieInDeadZone();
      Run(1.1f);
    }
  }
};

TEST_F(Buttons, TheSkipButtonAppearsWhenHelpIsNeededAndGoesWithTheNextCheckpoint) {
  struct Case {
    const char* label;
    bool click;  // else the pastry rolls into the next checkpoint
  };
  for (const Case& c : {Case{"skipped", true}, Case{"reached", false}}) {
    Restart();
    // With a limit of 2 the first death must leave the button hidden and the second must show it.
    // Each death is followed by 1.1 s so that the pastry has respawned before the next one.
    Load(R"(, "deathLimitAssistMod": 2)", kButtons);
    EnterCheckpoint("CheckpointA");
    DieInDeadZone();
    Run(1.1f);
    EXPECT_FALSE(Object("Arrow").activeSelf()) << c.label << ": one death";
    DieInDeadZone();
    Run(1.1f);
    EXPECT_TRUE(SkipShown()) << c.label;
    if (c.click) {
      Click("Skip");
      Run(1.1f);
      EXPECT_EQ(pastry->LastWaypoint(), &Checkpoint("CheckpointB")) << c.label;
      EXPECT_NEAR(engine::Distance(pastry->transform().position(), SpawnOf("CheckpointB")), 0, 0.05f);
    } else {
      EnterCheckpoint("CheckpointB");
    }
    // Gives the skip script a frame to notice the new checkpoint before the button is checked.
    Step(1);
    EXPECT_FALSE(SkipShown()) << c.label;
  }
}

TEST_F(Buttons, AHiddenSkipButtonDoesNotClickAndAClickWithoutNextCheckpointDoesNothing) {
  Load(R"(, "deathLimitAssistMod": 1)", kButtons);
  EnterCheckpoint("CheckpointA");
  Step(1);
  // No death has happened yet, so help is not due. The flag is also cleared by hand, and the click
  // must leave the last checkpoint at A.
  Object("Skip").GetComponent<engine::Button>()->interactable = false;
  Click("Skip");
  Run(1.1f);
  EXPECT_EQ(pastry->LastWaypoint(), &Checkpoint("CheckpointA"));
  EnterCheckpoint("CheckpointB");
  // One death meets the limit of 1, so the button is shown and can be clicked, although there is
  // no checkpoint after B.
  DieInDeadZone();
  Run(1.1f);
  ASSERT_TRUE(SkipShown());
  // Forgets the death and respawn just played, so that anything in the list afterwards was caused
  // by the click.
  recorder->played.clear();
  Click("Skip");
  Run(1.1f);
  EXPECT_EQ(recorder->played, Strings{}) << "B has no next checkpoint";
  EXPECT_TRUE(SkipShown());
}

TEST_F(Buttons, TheRespawnButtonKillsThePastryUncountedAndRespawnsItAtItsCheckpoint) {
  Load("", kButtons);
  EnterCheckpoint("CheckpointB");
  Place({15, 0.5f, 0});
  Step(2, 0.02f);
  recorder->played.clear();
  Click("Again");
  // Checked with no step in between: the click kills the pastry at once, and only the respawn
  // needs time.
  EXPECT_FALSE(pastry->renderer->enabled());
  Run(1.1f);
  EXPECT_EQ(recorder->played, (Strings{"death", "respawn"}));
  // The death event was played, yet the count stays 0, so using this button does not bring the
  // skip help closer.
  EXPECT_EQ(pastry->deathSinceLastSpawn(), 0);
  EXPECT_NEAR(engine::Distance(pastry->transform().position(), SpawnOf("CheckpointB")), 0, 0.05f);
}

TEST_F(Buttons, WithoutAPastryOrAButtonTheyDoNothing) {
  // A limit of 0 is met without any death. The Bare object carries both scripts but no button, so
  // its child must still be shown and hidden and its click must not fail.
  Load(R"(, "deathLimitAssistMod": 0)", kButtons + std::string(R"(,
    {"name": "Bare", "components": [{"type": "ForceNextSpawn"}, {"type": "ForceRespawn"}],
     "children": [{"name": "Hint", "active": false}]})"));
  Step(1);
  EXPECT_TRUE(Object("Hint").activeSelf()) << "no death needed: help from the start";
  EXPECT_TRUE(SkipShown());
  // The steps after the destruction let the scripts find the pastry gone and hide their children;
  // the clicks that follow then run without a pastry.
  engine::Destroy(&pastry->gameObject());
  Step(2);
  EXPECT_FALSE(SkipShown()) << "no pastry, no help";
  EXPECT_FALSE(Object("Hint").activeSelf());
  Click("Skip");
  Click("Again");
  Object("Bare").GetComponent<Oskavel::TumboKruffel::ForceRespawn>()->OnClick();
  Step(1);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(Buttons, ContentCallsTheAreasOperationsFromEventLists) {
  // Each entry names its target as an id and a component type. One click runs both entries: Switch
  // with true hides the door although setTargetsActive is "True", and OnClick reaches a respawn
  // script on an object that has no button.
  Load("", R"(, {"name": "Door", "id": "door"},
    {"name": "Hider", "id": "hider", "components": [{"type": "EnableGameObject_Area", "targets": ["door"],
                                                       "setTargetsActive": "True"}]},
    {"name": "Panel", "id": "panel", "components": [{"type": "ForceRespawn"}]},
    {"name": "Menu", "components": [{"type": "Button", "onClick": [
      {"target": "hider#EnableGameObject_Area", "operation": "Switch", "argument": true},
      {"target": "panel#ForceRespawn", "operation": "OnClick"}]}]})");
  Click("Menu");
  EXPECT_FALSE(Object("Door").activeSelf());
  EXPECT_FALSE(pastry->renderer->enabled()) << "the respawn button's click, called from the list";
}

}  // namespace
