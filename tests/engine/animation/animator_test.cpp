/*
 * Checks the animator through small controllers written as JSON into the test content.
 * `AnimatorTest` attaches one in code and looks at parameters, conditions, exit times, `Play` and
 * the errors of bad controller files. `AnimatorClips` loads a scene whose clips move a box and
 * switch its arm, and compares the blended pose with the states reported. `Step` advances the
 * world by a number of frames, of 1/60 s unless a length is given, so the expected times follow
 * from the lengths in the JSON.
 */
#include "engine/animation/animator.hpp"

#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/core/error.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

// The first layer's `defaultState` is the second state listed, so starting in Closed shows that
// the key counts; the second layer has no such key and starts in its first state, Off. The lengths
// matter to the time checks: Closed loops over 2 s and Opening lasts 1 s.
constexpr const char* kDoor = R"({"type": "AnimatorController",
  "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Speed", "type": "Float", "defaultFloat": 1.5},
                 {"name": "Count", "type": "Int", "defaultInt": 2}, {"name": "Locked", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Closed",
    "states": [{"name": "Opening", "length": 1}, {"name": "Closed", "length": 2, "loop": true},
               {"name": "Open", "length": 1}, {"name": "Jammed", "length": 1}],
    "transitions": [
      {"from": "Closed", "to": "Opening", "conditions": [{"mode": "If", "parameter": "Open"},
                                                         {"mode": "IfNot", "parameter": "Locked"}]},
      {"from": "Opening", "to": "Open", "hasExitTime": true, "exitTime": 1},
      {"from": "Any", "to": "Jammed", "conditions": [{"mode": "Greater", "parameter": "Count", "threshold": 5}]}]},
   {"name": "Lights", "states": [{"name": "Off"}, {"name": "On"}]}]})";

class AnimatorTest : public tumbo_test::WorldTest {
 protected:
  engine::Animator& MakeAnimator() {
    content.Write("resources/Animators/Door.json", kDoor);
    engine::GameObject* door = world().CreateGameObject("Door");
    // The object stays inactive until the controller is set, so the animator already has it when
    // it becomes active.
    door->SetActive(false);
    auto* animator = door->AddComponent<engine::Animator>();
    animator->controller = engine::Resources::Load<engine::AnimatorController>("Animators/Door");
    door->SetActive(true);
    return *animator;
  }
};

TEST_F(AnimatorTest, ParametersComeInOrderWithTheirTypesAndDefaults) {
  engine::Animator& a = MakeAnimator();
  ASSERT_EQ(a.parameterCount(), 4);
  using T = engine::AnimatorControllerParameterType;
  EXPECT_EQ(a.parameters()[0].type, T::Trigger);
  EXPECT_EQ(a.parameters()[3].name, "Locked");
  EXPECT_EQ(a.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(a.GetInteger("Count"), 2);
  a.SetFloat("Count", 3.7f);  // an int parameter takes the whole part
  EXPECT_EQ(a.GetInteger("Count"), 3);
  // The unknown name is set twice but must be logged once. Setting the float Speed as a bool is
  // refused too: it keeps its default 1.5 and logs the type mismatch.
  a.SetBool("Nope", true);
  a.SetBool("Nope", true);
  a.SetBool("Speed", true);
  EXPECT_FALSE(a.GetBool("Nope"));
  EXPECT_EQ(a.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(log.Count("no parameter \"Nope\""), 1);
  EXPECT_EQ(log.Count("parameter \"Speed\" has another type"), 1);
}

TEST_F(AnimatorTest, TransitionsFollowConditionsExitTimesAndAnyState) {
  engine::Animator& a = MakeAnimator();
  auto current = [&] { return a.GetCurrentAnimatorStateInfo(0); };
  EXPECT_TRUE(current().IsName("Closed"));
  EXPECT_EQ(current().fullPathHash, engine::AnimatorStringToHash("Base Layer.Closed"));

  // Closed to Opening asks for Open to be set and Locked to be false, so the lock holds back a
  // trigger that is already pending.
  a.SetBool("Locked", true);
  a.SetTrigger("Open");
  Step(3);
  EXPECT_TRUE(current().IsName("Closed"));
  EXPECT_TRUE(a.GetBool("Open"));  // waits, not consumed
  a.SetBool("Locked", false);
  Step();
  EXPECT_TRUE(current().IsName("Opening"));
  EXPECT_FALSE(a.GetBool("Open"));  // consumed by the transition

  // The step that entered Opening added no time to it, so 59 more frames of its 1 s leave it at
  // 59/60, just short of the exit time 1.
  Step(59);
  EXPECT_TRUE(current().IsName("Opening"));
  EXPECT_NEAR(current().normalizedTime, 59.0f / 60.0f, 1e-4f);
  Step(2);  // one frame of slack for the rounding of 60 frame times
  EXPECT_TRUE(current().IsName("Open"));

  // The transition from Any needs Count above 5, so 6 passes where 5 would not. It applies in
  // Open, which has no transition of its own, and the second layer stays where it was.
  a.SetInteger("Count", 6);
  Step();
  EXPECT_TRUE(current().IsName("Jammed"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Lights.Off"));
}

TEST_F(AnimatorTest, PlayRestartsAStateAtANormalisedTime) {
  engine::Animator& a = MakeAnimator();
  // 30 frames are 0.5 s, a quarter of the 2 s that Closed lasts.
  Step(30);
  const engine::AnimatorStateInfo closed = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(closed.loop);
  EXPECT_NEAR(closed.normalizedTime, 0.25f, 1e-4f);
  // The hash from a state info serves as an argument to `Play`. Layer -1 names no layer, so the
  // state is looked up across them.
  a.Play(closed.fullPathHash, -1, 0.75f);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  a.Play("On", -1, 0.5f);  // found in the second layer
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("On"));
  // A state that does not exist logs an error and leaves the second layer in On.
  a.Play("Nowhere");
  EXPECT_TRUE(log.ContainsError("no state with hash"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("On"));
}

// With no controller the setters create the parameters themselves, in call order and typed by the
// setter used: a float first, then a trigger. With no state to report, the state hash is 0.
TEST_F(AnimatorTest, WithoutAControllerItKeepsWhatIsSet) {
  auto* a = world().CreateGameObject("Plain")->AddComponent<engine::Animator>();
  a->SetFloat("Blend", 0.5f);
  a->SetTrigger("Go");
  ASSERT_EQ(a->parameterCount(), 2);
  EXPECT_EQ(a->parameters()[1].type, engine::AnimatorControllerParameterType::Trigger);
  EXPECT_TRUE(a->GetBool("Go"));
  a->ResetTrigger("Go");
  EXPECT_FALSE(a->GetBool("Go"));
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
  EXPECT_FALSE(log.ContainsError(""));
}

TEST_F(AnimatorTest, ControllerFilesNamingMissingThingsFailWithThePlace) {
  struct Case {
    const char* layer;
    const char* message;
  };
  // Each case is one layer with a single fault, wrapped into a whole controller below. The
  // expected text is the pointer from the file's root to the faulty value and then the reason, so
  // the unknown parameter P is placed at condition 0 of transition 0 in layer 0.
  for (const Case& c :
       {Case{R"({"defaultState": "X", "states": [{"name": "A"}]})", "/layers/0/defaultState: no state \"X\""},
        Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
             "/layers/0/transitions/0/to: no state \"B\""},
        Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
              "conditions": [{"parameter": "P"}]}]})",
             "/layers/0/transitions/0/conditions/0/parameter: no parameter \"P\""},
        Case{R"({"states": [{"name": "A", "length": "long"}]})",
             "/layers/0/states/0/length: expected a number"},
        Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "duration": -1}]})",
             "/layers/0/transitions/0/duration: expected a duration of 0 or more seconds"},
        Case{R"({"states": [{"name": "A", "motion": "asset:clips/Missing"}]})",
             "/layers/0/states/0/motion: no object \"asset:clips/Missing\""}}) {
    // The cases share the file name `Bad.json`, so each one restarts the world before writing its
    // own version.
    Restart();
    content.Write("resources/Bad.json",
                  std::string(R"({"type": "AnimatorController", "layers": [)") + c.layer + "]}");
    try {
      (void)engine::Resources::Load<engine::AnimatorController>("Bad");
      // Reached only when the load accepted the fault. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << c.layer;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("Bad.json ") + c.message), std::string::npos)
          << e.what();
    }
  }
}

// A: x held at 0 and the arm on (length 1); B: x held at 10, the height
// scaled 3 and the arm off (length 2, looping); A to B on "Go" over 0.5 s.
class AnimatorClips : public tumbo_test::WorldTest {
 protected:
  void SetUp() override {
    content.Write("clips/A.json", R"({"length": 1, "curves": [
      {"property": "localPosition.x", "curve": {"keys": [{"time": 0, "value": 0}]}},
      {"property": "active", "path": "Arm", "curve": {"keys": [{"time": 0, "value": 1}]}}]})");
    content.Write("clips/B.json", R"({"length": 2, "loop": true, "curves": [
      {"property": "localPosition.x", "curve": {"keys": [{"time": 0, "value": 10}]}},
      {"property": "localScale.y", "curve": {"keys": [{"time": 0, "value": 3}]}},
      {"property": "active", "path": "Arm", "curve": {"keys": [{"time": 0, "value": 0}]}}]})");
    // State B plays its 2 s clip at speed 2, so one pass takes 1 s. The layer names no default
    // state and starts in A, the first one.
    content.Write("resources/Animators/AB.json", R"({"type": "AnimatorController",
      "parameters": [{"name": "Go", "type": "Trigger"}],
      "layers": [{"name": "Base Layer", "states": [{"name": "A", "motion": "asset:clips/A"},
                                                   {"name": "B", "motion": "asset:clips/B", "speed": 2}],
        "transitions": [{"from": "A", "to": "B", "duration": 0.5,
                         "conditions": [{"mode": "If", "parameter": "Go"}]}]}]})");
    // The box rests at x 4, which neither clip holds, so reading 0 or 10 proves that a clip is at
    // work; no clip drives its y of 1.
    content.Write("scenes/S.json", R"({"objects": [{"name": "Box", "position": [4, 1, 0], "components": [
        {"type": "Animator", "controller": "asset:resources/Animators/AB"}],
      "children": [{"name": "Arm"}]}]})");
    world().scenes().LoadSceneNow("S");
    box = engine::GameObject::Find("Box");
    arm = engine::GameObject::Find("Arm");
    animator = box->GetComponent<engine::Animator>();
  }
  engine::GameObject* box = nullptr;
  engine::GameObject* arm = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(AnimatorClips, ATransitionBlendsItsClipsAndReportsBothStates) {
  // This step puts A at 0.125 before the trigger is set; the next one, the first checked below,
  // brings it to the 0.25 of the first row.
  Step(1, 0.125f);
  EXPECT_FLOAT_EQ(box->transform().localPosition().x, 0);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FALSE(animator->IsInTransition(3)) << "a layer that does not exist";
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).fullPathHash, 0);
  animator->SetTrigger("Go");
  // One row per step after the trigger. The transition begins at weight 0 and gains 0.125 / 0.5 =
  // 0.25 a step, so x, ten times the weight, runs 0, 2.5, 5, 7.5, 10. B gains 0.125 × 2 / 2 =
  // 0.125 of its clip a step. In the last row B is the current state, and `sourceTime` holds its
  // time after four such steps, 0.5.
  struct Check {
    float x;
    bool inTransition, armActive;
    float sourceTime, targetTime, transitionTime;
  };
  // Each step 0.125 s; B runs at speed 2 over a 2 s clip.
  for (const Check& c :
       {Check{0, true, true, 0.25f, 0, 0}, Check{2.5f, true, true, 0.375f, 0.125f, 0.25f},
        Check{5, true, false, 0.5f, 0.25f, 0.5f}, Check{7.5f, true, false, 0.625f, 0.375f, 0.75f},
        Check{10, false, false, 0.5f, 0, 0}}) {
    Step(1, 0.125f);
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(box->transform().localPosition().x, c.x, 1e-4f);
    EXPECT_FLOAT_EQ(box->transform().localPosition().y, 1) << "a component no curve drives stays";
    // A has no height curve, so its share of the blend is the rest scale 1. At x 2.5 the weight is
    // 0.25 and the height 1 + 0.25 × (3 - 1) = 1.5, the same as 1 + 2.5 / 5.
    EXPECT_NEAR(box->transform().localScale().y, 1 + c.x / 5, 1e-4f)
        << "only B drives it: from its rest value";
    // At weight 0.5 exactly the arm is already off, so B's flag wins from the half on.
    EXPECT_EQ(arm->activeSelf(), c.armActive) << "flags switch half way";
    EXPECT_EQ(animator->IsInTransition(0), c.inTransition);
    const engine::AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(0);
    if (c.inTransition) {
      // `IsName` takes the bare state name here and the full path with its layer further down.
      EXPECT_TRUE(current.IsName("A"));
      EXPECT_EQ(current.shortNameHash, engine::AnimatorStringToHash("A"));
      EXPECT_FLOAT_EQ(current.length, 1) << "the clip's length";
      EXPECT_NEAR(current.normalizedTime, c.sourceTime, 1e-5f);
      const engine::AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
      EXPECT_EQ(next.fullPathHash, engine::AnimatorStringToHash("Base Layer.B"));
      EXPECT_FLOAT_EQ(next.length, 1) << "2 s at speed 2";
      EXPECT_TRUE(next.loop) << "the clip loops";
      EXPECT_NEAR(next.normalizedTime, c.targetTime, 1e-5f);
      EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.5f);
      EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).normalizedTime, c.transitionTime, 1e-5f);
    } else {
      EXPECT_TRUE(current.IsName("Base Layer.B"));
      EXPECT_NEAR(current.normalizedTime, c.sourceTime, 1e-5f) << "the target keeps its time";
      EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).fullPathHash, 0);
      EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0);
    }
  }
  EXPECT_FALSE(animator->GetBool("Go")) << "the transition consumed its trigger";
}

TEST_F(AnimatorClips, PlayEndsARunningTransition) {
  animator->SetTrigger("Go");
  // Two steps cover at most 0.25 s of the 0.5 s blend, so `Play` interrupts it while it runs.
  Step(2, 0.125f);
  ASSERT_TRUE(animator->IsInTransition(0));
  animator->Play("A");
  EXPECT_FALSE(animator->IsInTransition(0));
  Step(1, 0.125f);
  // With B out of the mix, x is A's own 0 and not a blended value such as 2.5.
  EXPECT_FLOAT_EQ(box->transform().localPosition().x, 0);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

}  // namespace
