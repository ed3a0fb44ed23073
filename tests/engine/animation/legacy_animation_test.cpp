/*
 * Checks that the Animation component advances, wraps, stops and samples its clips through their
 * AnimationState objects. One test builds the clips in code and tries loop and speed settings; the
 * other loads clip files through a scene and follows the position they write to a transform. Both
 * drive time with Step, so the results depend on frame counts rather than on a real clock.
 */
#include "engine/animation/legacy_animation.hpp"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace {

class LegacyAnimation : public tumbo_test::WorldTest {};

TEST_F(LegacyAnimation, PlaysTheDefaultClipWrappingOrStopping) {
  struct Case {
    bool loop;
    float speed;
    int frames;
    float time;
    bool playing;
  };
  // Ninety frames of 1/60 s make 1.5 s, which wraps to 0.5 on a looping clip of length 1 and
  // otherwise stops at 1. At speed -1, 30 frames reach -0.5, which wraps to 0.5.
  for (const Case& c : {Case{true, 1, 90, 0.5f, true}, Case{false, 1, 90, 1.0f, false},
                        Case{false, 0.5f, 60, 0.5f, true}, Case{true, -1, 30, 0.5f, true}}) {
    Restart();
    engine::GameObject* o = world().CreateGameObject("Clock");
    // The object stays inactive until the clip fields are filled, so the component does not become
    // active with an empty list.
    o->SetActive(false);
    auto* anim = o->AddComponent<engine::Animation>();
    anim->clip = "Tick";
    // The default is found by name, not by position: "Tick" stands second, and "Other" must stay
    // stopped.
    anim->clips = {{.name = "Other", .length = 3}, {.name = "Tick", .length = 1, .loop = c.loop}};
    o->SetActive(true);
    engine::AnimationState* state = anim->defaultState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->length, 1.0f);
    state->speed = c.speed;
    Step(c.frames, 1.0f / 60.0f);
    EXPECT_NEAR(state->time, c.time, 1e-3f) << c.loop << " " << c.speed;
    EXPECT_EQ(anim->isPlaying(), c.playing);
    EXPECT_FALSE(anim->GetState("Other")->playing);
  }
}

// "Slide" moves x from 0 to 2 over its 2 s; "Lift" moves y from 0 to 1 over 1 s.
class LegacyClipFiles : public tumbo_test::WorldTest {
 protected:
  void SetUp() override {
    // Tangents of 1 equal the slope between the keys, so x is simply the clip's time in seconds.
    content.Write("clips/Slide.json", R"({"curves": [{"property": "localPosition.x", "curve": {"keys": [
      {"time": 0, "value": 0, "outTangent": 1}, {"time": 2, "value": 2, "inTangent": 1}]}}]})");
    content.Write("clips/Lift.json", R"({"loop": true, "curves": [{"property": "localPosition.y", "curve": {
      "keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]}}]})");
    content.Write("scenes/S.json", R"({"objects": [{"name": "Crate", "components": [
      {"type": "Animation", "clip": "Slide",
       "clips": [{"motion": "asset:clips/Slide"}, {"name": "Up", "motion": "asset:clips/Lift"}]}]}]})");
    world().scenes().LoadSceneNow("S");
    crate = &engine::GameObject::Find("Crate")->transform();
    anim = crate->gameObject().GetComponent<engine::Animation>();
  }
  engine::Transform* crate = nullptr;
  engine::Animation* anim = nullptr;
};

TEST_F(LegacyClipFiles, PlaysAndScrubsClipFilesThroughTheirStates) {
  engine::AnimationState* slide = anim->GetState("Slide");
  ASSERT_NE(slide, nullptr) << "named after its file";
  EXPECT_FLOAT_EQ(slide->length, 2) << "the last key's time";
  EXPECT_FALSE(slide->loop);
  ASSERT_NE(anim->GetState("Up"), nullptr);
  EXPECT_TRUE(anim->GetState("Up")->loop);

  Step(2, 0.25f);
  EXPECT_NEAR(crate->localPosition().x, 0.5f, 1e-4f);
  // At speed 0 the time moves only when it is set by hand, and Sample applies it without waiting
  // for a step.
  slide->speed = 0;
  slide->time = 1.5f;
  anim->Sample();
  EXPECT_NEAR(crate->localPosition().x, 1.5f, 1e-4f) << "scrubbed at once";
  Step(3, 0.25f);
  EXPECT_NEAR(crate->localPosition().x, 1.5f, 1e-4f) << "speed 0 holds";
  // One step of 0.25 s at speed 2 adds 0.5 to the time of 1.5 and lands on the end, 2.
  slide->speed = 2;
  Step(1, 0.25f);
  EXPECT_NEAR(crate->localPosition().x, 2, 1e-4f) << "stopped at its end, written there";
  EXPECT_FALSE(anim->isPlaying());

  ASSERT_TRUE(anim->Play("Up"));
  Step(5, 0.25f);
  EXPECT_NEAR(anim->GetState("Up")->time, 0.25f, 1e-4f) << "wrapped";
  EXPECT_NEAR(crate->localPosition().y, 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(crate->localPosition().x, 0) << "the stopped clip's channel is back at rest";
}

}  // namespace
