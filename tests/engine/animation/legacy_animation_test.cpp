#include "engine/animation/legacy_animation.hpp"

#include <gtest/gtest.h>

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
  for (const Case& c : {Case{true, 1, 90, 0.5f, true}, Case{false, 1, 90, 1.0f, false},
                        Case{false, 0.5f, 60, 0.5f, true}, Case{true, -1, 30, 0.5f, true}}) {
    Restart();
    engine::GameObject* o = world().CreateGameObject("Clock");
    o->SetActive(false);
    auto* anim = o->AddComponent<engine::Animation>();
    anim->clip = "Tick";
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

}  // namespace
