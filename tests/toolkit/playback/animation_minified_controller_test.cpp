/*
 * Plays minified animation clips on a box in a test world and checks its pose after fixed time
 * steps. Clips are built in code, kept by the world's asset store and registered with the
 * controller under an id and a target; playing, pausing, resuming and aborting then go by that id,
 * while Step moves time on. Two tests take other ways in: a container played directly, and an
 * event whose selectors drive the controller.
 */
#include "toolkit/playback/animation_minified_controller.hpp"

#include <gtest/gtest.h>

#include "engine/scene/asset_store.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/playback/animation_event.hpp"

namespace {

using namespace Oskavel::Tools;
using ELoop = AnimationClipMinified::ELoop;
using ESpace = AnimationClipMinified::ESpace;

// A quarter is exact in binary, so four steps add up to exactly 1 s and the end of a clip is hit
// without rounding.
constexpr float kDt = 0.25f;

class MinifiedClips : public tumbo_test::WorldTest {
 protected:
  MinifiedClips() {
    box = world().CreateGameObject("Box");
    // Starting at height 5 separates the two kinds of space: after one step a relative clip gives
    // 5.25 and an absolute one 0.25.
    box->transform().SetLocalPosition({0, 5, 0});
    controller = world().CreateGameObject("Animations")->AddComponent<AnimationMinifiedController>();
  }
  /// A 1 s clip moving y from 0 to 1 linearly.
  AnimationClipMinified* Clip(ELoop loop, ESpace space, float duration = 1) {
    auto made = engine::ScriptableObject::CreateInstance<AnimationClipMinified>();
    // The raw pointer is taken before ownership moves to the asset store, which keeps the clip
    // alive for the containers that merely point to it.
    AnimationClipMinified* c = made.get();
    world().assets().Keep(std::move(made));
    c->loop = loop;
    c->space = space;
    c->duration = duration;
    c->position.isUse = true;
    c->position.curve._curves = {engine::AnimationCurve::Constant(0, 1, 0),
                                 engine::AnimationCurve::Linear(0, 0, 1, 1),
                                 engine::AnimationCurve::Constant(0, 1, 0)};
    c->customCurve.push_back({"half", engine::AnimationCurve::Linear(0, 0, 1, 0.5f)});
    return c;
  }
  void Add(const std::string& id, AnimationClipMinified* clip, engine::GameObject* target) {
    AnimationMinifiedContainer c;
    c.name.value = id;
    c.clip = clip;
    c.target = &target->transform();
    controller->resources.push_back(c);
  }
  [[nodiscard]] float Y() const { return box->transform().localPosition().y; }
  [[nodiscard]] size_t Live(const std::string& id) const {
    auto players = controller->GetPlayers(id);
    return players ? players->size() : 0;
  }

  engine::GameObject* box = nullptr;
  AnimationMinifiedController* controller = nullptr;
};

struct LoopCase {
  const char* what;
  ELoop loop;
  ESpace space;
  /// Box height after each step of 0.25 s: a clip samples its start at
  /// exactly its end, and a ping-pong turns there.
  std::vector<float> heights;
  float lifetime;
  /// Still playing after the steps.
  bool running;
};

TEST_F(MinifiedClips, ClipsPlayOnceLoopAndPingPong) {
  for (const LoopCase& c : {
           LoopCase{"relative once", ELoop::None, ESpace::Relatif_Local, {5.25f, 5.5f, 5.75f, 5}, 1, false},
           LoopCase{"absolute once", ELoop::None, ESpace::Force_Local, {0.25f, 0.5f, 0.75f, 0}, 1, false},
           LoopCase{
               "relative loop", ELoop::Loop, ESpace::Relatif_Local, {5.25f, 5.5f, 5.75f, 5, 5.25f}, -1, true},
           LoopCase{"absolute ping-pong",
                    ELoop::PingPong,
                    ESpace::Force_World,
                    {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f},
                    -1,
                    true},
       }) {
    SCOPED_TRACE(c.what);
    // The previous case may have left the box elsewhere, and relative clips build on the pose they
    // start from.
    box->transform().SetLocalPosition({0, 5, 0});
    controller->resources.clear();
    Add("move", Clip(c.loop, c.space), box);
    controller->Play("move");
    EXPECT_FLOAT_EQ(controller->GetLifetime("move"), c.lifetime);
    for (size_t i = 0; i < c.heights.size(); ++i) {
      Step(1, kDt);
      EXPECT_FLOAT_EQ(Y(), c.heights[i]) << "after step " << i + 1;
    }
    EXPECT_EQ(Live("move"), c.running ? 1u : 0u);
    // A clip that played once has already ended here, so the start pose is checked just for those
    // still running.
    controller->Abort("move");
    Step(1, kDt);
    EXPECT_EQ(Live("move"), 0u);
    if (c.running) {
      EXPECT_FLOAT_EQ(Y(), 5) << "an abort restores the start pose";
    }
  }
}

TEST_F(MinifiedClips, PauseAndResumeKeepTheirPlace) {
  Add("move", Clip(ELoop::None, ESpace::Force_Local), box);
  controller->Play("move");
  Step(1, kDt);
  controller->Pause("move");
  // Eight steps are 2 s, twice the clip's length, so a pause that let time run on would show.
  Step(8, kDt);
  EXPECT_FLOAT_EQ(Y(), 0.25f);
  controller->Resume("move");
  Step(1, kDt);
  EXPECT_FLOAT_EQ(Y(), 0.5f) << "goes on from where it paused";
}

TEST_F(MinifiedClips, WorldScaleIgnoresTheParentScale) {
  engine::GameObject* parent = world().CreateGameObject("Parent");
  parent->transform().SetLocalScale({2, 2, 2});
  box->transform().SetParent(&parent->transform(), false);
  AnimationClipMinified* clip = Clip(ELoop::Loop, ESpace::Force_World);
  clip->position.isUse = false;
  clip->scale.isUse = true;
  // The clip asks for a world scale of 3 under a parent scaled by 2, so the local scale has to
  // become 3 / 2 = 1.5.
  clip->scale.curve._curves.fill(engine::AnimationCurve::Constant(0, 1, 3));
  Add("grow", clip, box);
  controller->Play("grow");
  Step(1, kDt);
  EXPECT_NEAR(box->transform().lossyScale().x, 3, 1e-5f);
  EXPECT_NEAR(box->transform().localScale().x, 1.5f, 1e-5f);
  EXPECT_EQ(box->transform().parent(), &parent->transform());
}

TEST_F(MinifiedClips, OnlyLastOneInstanceRestartsOrAbortsTheOthers) {
  controller->onlyLastOneInstance = true;
  engine::GameObject* other = world().CreateGameObject("Other");
  Add("a", Clip(ELoop::Loop, ESpace::Relatif_Local), box);
  Add("b", Clip(ELoop::Loop, ESpace::Relatif_Local), other);
  controller->Play("a");
  Step(2, kDt);
  // The box stands at 5.5 now. Both going on with the old run and restarting from the current pose
  // would give 5.75 after the next step; 5.25 needs the restart and the first start pose together.
  controller->Play("a");
  EXPECT_EQ(Live("a"), 1u) << "the running clip is restarted, not doubled";
  Step(1, kDt);
  EXPECT_FLOAT_EQ(Y(), 5.25f) << "from its beginning, on the first start pose";
  controller->Play("b");
  Step(1, kDt);
  EXPECT_EQ(Live("a"), 0u);
  EXPECT_FLOAT_EQ(Y(), 5) << "the aborted clip restored its start pose";
  EXPECT_EQ(Live("b"), 1u);
}

TEST_F(MinifiedClips, ZeroDurationEndsAtTheFirstStepOnItsEnd) {
  Add("none", Clip(ELoop::None, ESpace::Force_Local, 0), box);
  controller->Play("none");
  // With no length there is no ratio of time to duration, so progress counts as 1 and the curve
  // gives height 1. The 1 s clip, in contrast, shows its start when it ends.
  Step(1, kDt);
  EXPECT_FLOAT_EQ(Y(), 1) << "progress 1";
  EXPECT_EQ(Live("none"), 0u);
}

TEST_F(MinifiedClips, CustomCurvesByName) {
  AnimationMinifiedContainer c;
  c.clip = Clip(ELoop::Loop, ESpace::Force_Local);
  c.target = &box->transform();
  const auto player = c.Play(controller->transform());
  // Two steps bring the clip to 0.5 s, where the custom curve, rising from 0 to 0.5 over 1 s,
  // reads 0.25.
  Step(2, kDt);
  EXPECT_EQ(player->GetCustomSettingId("half"), 0);
  EXPECT_EQ(player->GetCustomSettingId("none"), -1);
  EXPECT_FLOAT_EQ(player->Eval("half"), 0.25f);
  EXPECT_FLOAT_EQ(player->Eval("none"), 0) << "an unknown curve reads 0";
  player->Abort();
}

TEST_F(MinifiedClips, AnimationEventFiresTheClampedSelector) {
  auto* events = world().CreateGameObject("Events")->AddComponent<AnimationEvent>();
  for (const char* id : {"a", "b", "c"}) {
    Add(id, Clip(ELoop::Loop, ESpace::Force_Local), box);
    Selector s;
    s.controller = controller;
    s.selectedValues.push_back({id, Selector::PlayType::Play});
    events->onAnimationEvent.push_back(s);
  }
  // Index 7 is past the three selectors and is clamped to the last one, which plays "c".
  events->FireEvent(7);
  EXPECT_EQ(Live("a") + Live("b"), 0u);
  EXPECT_EQ(Live("c"), 1u);
  // "c" is already running and instances may pile up here, so firing all three adds to it: 1 + 3 =
  // 4 players.
  events->FireAll();
  EXPECT_EQ(Live("a") + Live("b") + Live("c"), 4u);
}

}  // namespace
