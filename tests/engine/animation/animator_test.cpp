#include "engine/animation/animator.hpp"

#include <gtest/gtest.h>

#include "engine/content/resources.hpp"
#include "engine/core/error.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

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

  a.SetBool("Locked", true);
  a.SetTrigger("Open");
  Step(3);
  EXPECT_TRUE(current().IsName("Closed"));
  EXPECT_TRUE(a.GetBool("Open"));  // waits, not consumed
  a.SetBool("Locked", false);
  Step();
  EXPECT_TRUE(current().IsName("Opening"));
  EXPECT_FALSE(a.GetBool("Open"));  // consumed by the transition

  Step(59);
  EXPECT_TRUE(current().IsName("Opening"));
  EXPECT_NEAR(current().normalizedTime, 59.0f / 60.0f, 1e-4f);
  Step(2);  // one frame of slack for the rounding of 60 frame times
  EXPECT_TRUE(current().IsName("Open"));

  a.SetInteger("Count", 6);
  Step();
  EXPECT_TRUE(current().IsName("Jammed"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Lights.Off"));
}

TEST_F(AnimatorTest, PlayRestartsAStateAtANormalisedTime) {
  engine::Animator& a = MakeAnimator();
  Step(30);
  const engine::AnimatorStateInfo closed = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(closed.loop);
  EXPECT_NEAR(closed.normalizedTime, 0.25f, 1e-4f);
  a.Play(closed.fullPathHash, -1, 0.75f);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  a.Play("On", -1, 0.5f);  // found in the second layer
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("On"));
  a.Play("Nowhere");
  EXPECT_TRUE(log.ContainsError("no state with hash"));
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("On"));
}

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
  for (const Case& c :
       {Case{R"({"defaultState": "X", "states": [{"name": "A"}]})", "/layers/0/defaultState: no state \"X\""},
        Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
             "/layers/0/transitions/0/to: no state \"B\""},
        Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
              "conditions": [{"parameter": "P"}]}]})",
             "/layers/0/transitions/0/conditions/0/parameter: no parameter \"P\""},
        Case{R"({"states": [{"name": "A", "length": "long"}]})",
             "/layers/0/states/0/length: expected a number"}}) {
    Restart();
    content.Write("resources/Bad.json",
                  std::string(R"({"type": "AnimatorController", "layers": [)") + c.layer + "]}");
    try {
      (void)engine::Resources::Load<engine::AnimatorController>("Bad");
      ADD_FAILURE() << c.layer;
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("Bad.json ") + c.message), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
