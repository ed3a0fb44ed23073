// The launchers of level props: the main menu's launch value and the camera
// and oven animations it starts, weighted timelines, named delayed triggers,
// and every level prop built from a scene file with its operations called
// from event lists and clip events.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/animation/timeline.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "game/mechanisms/animation_event_launcher.hpp"
#include "game/mechanisms/clock.hpp"
#include "game/mechanisms/my_event_trigger.hpp"
#include "game/mechanisms/world_timeline_launcher.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::GameObject;
using namespace Oskavel::TumboKruffel;

// Runs launcher components in scenes written as JSON text and checks which objects became active
// and which animator flags were set. A typical test writes a scene with Load, calls an operation
// on a component, then looks up the affected object with Named and reads the result through
// Triggered or activeSelf. The last test makes no direct calls: a timeline and a clip call the
// operations by id while the world steps. The camera's launch value is static, so it is shared by
// launchers and survives loading another scene; Restart brings it back to its default.
class Launchers : public tumbo_test::WorldTest {
 protected:
  // `objects` is the inside of a JSON list, so the caller supplies the commas between items and
  // leaves none at the end. A different scene name lets a test move on to a second scene while the
  // same world runs.
  void Load(const std::string& objects, const char* scene = "L") {
    content.Write(std::string("scenes/") + scene + ".json", R"({"objects": [)" + objects + "]}");
    world().scenes().LoadSceneNow(scene);
  }
  // Returns the first match and null when there is none. Inactive objects are found too, which the
  // tests need in order to see that something has not been switched on yet.
  GameObject* Named(const std::string& name) {
    for (GameObject* o : world().AllObjects()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  // Reads a trigger as a flag, so one that was set and not yet consumed gives true. The object
  // must exist and carry an Animator, as neither pointer is checked.
  bool Triggered(const char* object, const char* trigger = "Active") {
    return Named(object)->GetComponent<engine::Animator>()->GetBool(trigger);
  }
};

// The text ends in a comma so that pieces can be joined freely, which means another object must
// follow the last one. The id equals the name, so a field can refer to the animator by that name.
std::string Animated(const std::string& name) {
  return R"({"name": ")" + name + R"(", "id": ")" + name + R"(", "components": [{"type": "Animator"}]}, )";
}

std::string OvenScene() {
  std::string objects;
  std::string fields;
  for (int n = 1; n <= 5; ++n) {
    const std::string w = "W0" + std::to_string(n);
    objects += Animated("oven" + w) + Animated("pipe" + w);
    // For n = 3 this adds `"animatorW03": "ovenW03", "animatorPipeW03": "pipeW03"`. The comma
    // comes first because the text is appended after the cameraLaunches list.
    fields +=
        R"(, "animator)" + w + R"(": "oven)" + w + R"(", "animatorPipe)" + w + R"(": "pipe)" + w + R"(")";
  }
  // The launcher comes last because every animated object before it ends in a comma. Two entries
  // share Value_2 but name different animators and triggers, so a launcher that stopped at its
  // first match would be noticed.
  return objects + Animated("camA") + Animated("camB") +
         R"({"name": "Launcher", "components": [{"type": "Oskavel.TumboKruffel.AnimationEventLauncher",
             "cameraLaunches": [{"condition": "Default", "toLaunch": {"item": "camA", "trigger": "Fly"}},
                                {"condition": "Value_2", "toLaunch": {"item": "camB", "trigger": "Fly"}},
                                {"condition": "Value_2", "toLaunch": {"item": "camA", "trigger": "Zoom"}}])" +
         fields + "}]}";
}

TEST_F(Launchers, OvenAndPipeAnimationsStartForWorldsOneToFiveOnly) {
  for (int n = 0; n <= 6; ++n) {
    // A fresh world for each number clears the triggers set in the round before; otherwise earlier
    // ovens would still read as started.
    Restart();
    Load(OvenScene());
    auto* launcher = engine::FindObjectOfType<AnimationEventLauncher>();
    launcher->LaunchEventOvenAnimation(n);
    // The pipes run in the opposite order to the ovens, so a mix-up between the two sets shows: n
    // = 2 starts oven 2 and pipe 4. Both 0 and 6 pass 0 here, which must start no pipe.
    launcher->LaunchEventPipeAnimation(n == 0 ? 0 : 6 - n);
    for (int w = 1; w <= 5; ++w) {
      const std::string suffix = "W0" + std::to_string(w);
      EXPECT_EQ(Triggered(("oven" + suffix).c_str()), w == n) << n << " oven " << w;
      EXPECT_EQ(Triggered(("pipe" + suffix).c_str()), n != 0 && w == 6 - n) << n << " pipe " << w;
    }
  }
}

TEST_F(Launchers, TheLaunchValueChoosesTheCameraMovesAndOutlivesSceneLoadsButNotTheWorld) {
  Load(OvenScene());
  EXPECT_EQ(AnimationEventLauncher::launchValue, CameraValue::Default);
  // The value is set on the class, not on an object, and LaunchCamera compares it with each
  // entry's condition. With Value_2 the first entry is passed over, so camA must not get "Fly",
  // while the second and third both fire.
  AnimationEventLauncher::launchValue = CameraValue::Value_2;
  engine::FindObjectOfType<AnimationEventLauncher>()->LaunchCamera();
  EXPECT_FALSE(Triggered("camA", "Fly"));
  EXPECT_TRUE(Triggered("camB", "Fly"));
  EXPECT_TRUE(Triggered("camA", "Zoom")) << "every matching entry, in order";

  // Replacing the scene removes the launcher that was used above, yet the value must still be
  // there for the next scene to read.
  Load(R"({"name": "Menu"})", "Menu");
  EXPECT_EQ(AnimationEventLauncher::launchValue, CameraValue::Value_2) << "kept for the main menu";
  Restart();
  EXPECT_EQ(AnimationEventLauncher::launchValue, CameraValue::Default) << "a new application starts afresh";
}

/// How often each of two weighted timelines, and none, is drawn.
struct Weights {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // The first weight belongs to object A and a later one to B. An empty list gives a record
  // without timelines.
  std::vector<int> weights;
  // The expected shares of A, of B and of no timeline at all, as fractions of all draws; together
  // they add up to 1.
  double first;
  double second;
  double none;
};

class WeightedTimelines : public Launchers, public testing::WithParamInterface<Weights> {};

TEST_P(WeightedTimelines, DrawByWeight) {
  const Weights& w = GetParam();
  GameObject* a = world().CreateGameObject("A");
  GameObject* b = world().CreateGameObject("B");
  std::vector<WorldTimelineLauncher::CharacterTimeline> timelines;
  for (size_t i = 0; i < w.weights.size(); ++i) timelines.push_back({i == 0 ? a : b, w.weights[i]});
  const WorldTimelineLauncher::TimelineData data(timelines);
  std::map<GameObject*, int> drawn;
  constexpr int kDraws = 4000;
  // A draw that picks nothing returns null, which is counted under its own key like the two
  // objects.
  for (int i = 0; i < kDraws; ++i) ++drawn[data.PickTimeline()];
  // With 4000 draws the standard deviation of a share of 0.5 is about 0.008, so the tolerance of
  // 0.03 leaves nearly four deviations for chance. Indexing the map also gives 0 for a key that
  // was never drawn.
  EXPECT_NEAR(drawn[a] / double(kDraws), w.first, 0.03);
  EXPECT_NEAR(drawn[b] / double(kDraws), w.second, 0.03);
  EXPECT_NEAR(drawn[nullptr] / double(kDraws), w.none, 0.03);
}

// Weights {1, 3} have a total of 4, giving 1/4 and 3/4. A weight of 0 still takes one place in the
// draw, but that place yields nothing: {1, 0} gives A one half and none the other. A negative
// weight is expected to act like 0, so {-2, 1} leaves B its half.
INSTANTIATE_TEST_SUITE_P(Cases, WeightedTimelines,
                         testing::Values(Weights{"OneAndThree", {1, 3}, 0.25, 0.75, 0},
                                         Weights{"ZeroCountsOneAndDrawsNone", {1, 0}, 0.5, 0, 0.5},
                                         Weights{"ZeroFirst", {0, 1}, 0, 0.5, 0.5},
                                         Weights{"NegativeTakesNoShareFromTheNext", {-2, 1}, 0, 0.5, 0.5},
                                         Weights{"EmptyPicksNothing", {}, 0, 0, 1}),
                         [](const testing::TestParamInfo<Weights>& info) { return info.param.name; });

TEST_F(Launchers, AWeightedLaunchActivatesTheDrawnTimelineWhichPlays) {
  Load(
      R"({"name": "Cutscene", "id": "cut", "active": false, "components": [{"type": "Timeline", "duration": 1}]},
          {"name": "Launcher", "components": [{"type": "Oskavel.TumboKruffel.WorldTimelineLauncher",
           "datas": [{"characterRelatedTimelines": [{"timelineObject": "cut", "ponderance": 3}]}]}]},
          {"name": "Empty", "components": [{"type": "Oskavel.TumboKruffel.WorldTimelineLauncher"}]})");
  auto launchers = engine::FindObjectsOfType<WorldTimelineLauncher>();
  // The indexing below relies on the launchers coming back in scene order, the filled one first
  // and the empty one second.
  ASSERT_EQ(launchers.size(), 2u);
  EXPECT_EQ(launchers[0]->datas[0].totalPonderance, 3) << "worked out when the file filled it";
  launchers[1]->OnShouldStartTimeline();  // no records: nothing
  GameObject* cut = Named("Cutscene");
  EXPECT_FALSE(cut->activeSelf());
  // With a single timeline of weight 3 the draw has one possible outcome, so no repetition is
  // needed. The launcher only has to activate the object; its Timeline is then expected to be
  // playing already.
  launchers[0]->OnShouldStartTimeline();
  EXPECT_TRUE(cut->activeSelf());
  EXPECT_TRUE(cut->GetComponent<engine::Timeline>()->playing());
}

TEST_F(Launchers, NamedTriggersFireAtOnceOrAfterTheirDelay) {
  Load(R"({"name": "Now", "id": "now", "active": false}, {"name": "Later", "id": "later", "active": false},
          {"name": "Twin", "id": "twin", "active": false},
          {"name": "Triggers", "components": [{"type": "MyEventTrigger", "actions": [
            {"name": "now", "delay": 0, "trigger": [{"target": "now", "operation": "SetActive", "argument": true}]},
            {"name": "later", "delay": 2, "trigger": [{"target": "later", "operation": "SetActive", "argument": true}]},
            {"name": "now", "trigger": [{"target": "twin", "operation": "SetActive", "argument": true}]}]}]})");
  auto* triggers = engine::FindObjectOfType<MyEventTrigger>();
  // A name that matches no action must simply do nothing.
  triggers->Trigger("nobody");
  triggers->Trigger("Now");
  EXPECT_FALSE(Named("Now")->activeSelf()) << "names compare exactly";
  triggers->Trigger("now");
  EXPECT_TRUE(Named("Now")->activeSelf()) << "in the same call";
  EXPECT_FALSE(Named("Twin")->activeSelf()) << "the first action of that name only";
  triggers->Trigger("later");
  // 115 frames are about 1.92 s and the 10 that follow bring it to about 2.08 s. The two checks
  // stand on either side of the 2 s delay, so rounding in the summed frame times cannot decide the
  // result.
  Step(115, 1.0f / 60.0f);
  EXPECT_FALSE(Named("Later")->activeSelf());
  Step(10, 1.0f / 60.0f);
  EXPECT_TRUE(Named("Later")->activeSelf()) << "two seconds later";
}

// One scene with every level prop, its operations called from a timeline's
// signals and from a clip's events.
TEST_F(Launchers, EveryPropLoadsUnderItsOwnNameAndTakesCallsFromContent) {
  // Both events sit at the very end of the clip, so they also show that an event at the clip's
  // full length is not lost.
  content.Write("clips/Props.json", R"({"length": 0.5, "events": [
    {"time": 0.5, "function": "ColEnable", "argument": 0},
    {"time": 0.5, "function": "SwitchMaterial", "argument": 1}]})");
  content.Write("templates/Smoke.json", R"({"name": "Smoke"})");
  Clock::SetTimeSource([] { return TimeOfDay{3, 0, 0}; });
  // An id such as `props#box` names one component on an object, while a plain id names the object.
  // "pick" has no weight in the file and must still be drawn. The launcher has only the oven of
  // world 3, so the calls for pipe 3 and for the camera find nothing to start and must not log an
  // error.
  Load(R"(
    {"name": "Hand", "id": "hand"}, {"name": "Spot", "id": "spot", "position": [1, 2, 3]},
    {"name": "Oven", "id": "oven", "components": [{"type": "Animator"}]},
    {"name": "Pick", "id": "pick", "active": false},
    {"name": "Props", "id": "props", "components": [
      {"type": "BoxCollider", "id": "box"},
      {"type": "Oskavel.TumboKruffel.Clock", "id": "clock", "hourHand": "hand"},
      {"type": "Oskavel.TumboKruffel.ChangeColor"},
      {"type": "Oskavel.TumboKruffel.AnimationEventLauncher", "id": "launcher", "animatorW03": "oven"},
      {"type": "Oskavel.TumboKruffel.WorldTimelineLauncher", "id": "weights",
       "datas": [{"characterRelatedTimelines": [{"timelineObject": "pick"}]}]},
      {"type": "FXeventLauncher", "id": "fx", "FxSmoke": "asset:templates/Smoke", "FXpos": "spot"},
      {"type": "MyEventTrigger", "id": "named",
       "actions": [{"name": "go", "trigger": [{"target": "hand", "operation": "SetActive", "argument": false}]}]},
      {"type": "EggOffSet"}, {"type": "ForceBaseRotation_Area"}, {"type": "ObjectRotation"},
      {"type": "planet_rotation"}, {"type": "FlipShadow"}, {"type": "MaterialsByWorlds"},
      {"type": "ForcePhysicMaterial", "ontoApply": "props#box",
       "materials": [{"bounciness": 0.1}, {"bounciness": 0.9}]},
      {"type": "ObjectActivation", "Col": ["props#box"]},
      {"type": "Animation", "clip": "Props", "clips": [{"motion": "asset:clips/Props"}]}]},
    {"name": "Director", "components": [{"type": "Timeline", "signals": [{"time": 0, "call": [
      {"target": "props#clock", "operation": "UpdateTimer"},
      {"target": "props#launcher", "operation": "LaunchEventOvenAnimation", "argument": 3},
      {"target": "props#launcher", "operation": "LaunchEventPipeAnimation", "argument": 3},
      {"target": "props#launcher", "operation": "LaunchCamera"},
      {"target": "props#weights", "operation": "OnShouldStartTimeline"},
      {"target": "props#fx", "operation": "LaunchFXevent"},
      {"target": "props#named", "operation": "Trigger", "argument": "go"}]}]}]})");
  // 40 frames are about 0.67 s, enough for the signals at time 0 and for the clip's events at 0.5
  // s.
  Step(40, 1.0f / 60.0f);
  EXPECT_TRUE(Triggered("Oven"));
  EXPECT_TRUE(Named("Pick")->activeSelf());
  EXPECT_FALSE(Named("Hand")->activeSelf());
  const GameObject* smoke = Named("Smoke");
  // The copy exists only if LaunchFXevent ran, so stop here before its position is read.
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->transform().position(), engine::Vector3(1, 2, 3));
  GameObject* props = Named("Props");
  auto* box = props->GetComponent<engine::BoxCollider>();
  EXPECT_FALSE(box->enabled()) << "ColEnable(0) from the clip";
  EXPECT_FLOAT_EQ(box->material.bounciness, 0.9f) << "SwitchMaterial(1) from the clip";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
