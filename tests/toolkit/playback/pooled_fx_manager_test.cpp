/*
 * Tests FxController and PooledFxManager, which play particle effects from pooled copies of a
 * template, and at the end Consequence. Play takes an idle copy or makes one, and the player holds
 * the particle systems of the copy's root and children. The copy goes back after the longest
 * emission duration, or on an abort when a system loops. The frame counts rest on default steps of
 * 1/60 s, so 2 s are 120 frames. Rounds within a test share the pool, so each must return its copy
 * before the next begins.
 */
#include "toolkit/playback/pooled_fx_manager.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/scene/asset_store.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/playback/consequence.hpp"

namespace {

using namespace Oskavel::Tools;

class Effects : public tumbo_test::WorldTest {
 protected:
  // Particles of Spark live 3 s, longer than either system emits, so an aborted effect still has
  // some left to fade. Glow loops only on its child, which must be enough to make the whole effect
  // endless.
  Effects() {
    // Two systems: 0.5 s on the root, 2 s on its child (looping when asked).
    content.Write("templates/Spark.json", R"({"name": "Spark",
      "components": [{"type": "ParticleSystem", "main": {"duration": 0.5, "loop": false, "startLifetime": 3},
                      "emission": {"rateOverTime": 20}}],
      "children": [{"name": "Trail", "components": [{"type": "ParticleSystem",
                      "main": {"duration": 2, "loop": false, "startLifetime": 3}, "emission": {"rateOverTime": 20}}]}]})");
    content.Write("templates/Glow.json", R"({"name": "Glow",
      "components": [{"type": "ParticleSystem", "main": {"duration": 0.5, "loop": false}}],
      "children": [{"name": "Halo", "components": [{"type": "ParticleSystem", "main": {"duration": 2, "loop": true}}]}]})");
    body = world().CreateGameObject("Body");
    controller = body->AddComponent<FxController>();
  }
  // The name serves both as the id the controller plays and as the template to load.
  void Add(const std::string& name, FollowMode follow, engine::Vector3 offset = {0, 0, 0}) {
    FxContainer c;
    c.name.value = name;
    c.particles = world().assets().Template(name);
    c.follow = follow;
    c.offset = offset;
    controller->resources.push_back(c);
  }
  [[nodiscard]] size_t Live(const std::string& id) const {
    // No list of players counts as zero, so tests can ask about an effect that has ended.
    auto players = controller->GetPlayers(id);
    return players ? players->size() : 0;
  }
  [[nodiscard]] size_t Idle(const std::string& name) { return PooledFxManager::Instance()->_pool[name].size(); }

  engine::GameObject* body = nullptr;
  FxController* controller = nullptr;
};

TEST_F(Effects, CopiesAreReusedAfterTheirEmissionTime) {
  Add("Spark", FollowMode::None);
  controller->Play("Spark");
  controller->Play("Spark");
  // Copied by value, because the controller drops its players when they end and the test still
  // compares their systems afterwards.
  const auto first = *controller->GetPlayers("Spark");
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NE(first[0]->elements[0].Get(), first[1]->elements[0].Get()) << "a second copy while the first plays";
  EXPECT_EQ(first[0]->elements.size(), 2u) << "the root's system and its child's";
  EXPECT_FLOAT_EQ(controller->GetLifetime("Spark"), 2) << "the longest duration";
  // At 119 frames both effects are just short of 2 s, at 121 they are past it. The 3 s particle
  // lifetime is not counted: adding it would hold the copies for 300 frames.
  Step(119);
  EXPECT_EQ(Live("Spark"), 2u);
  Step(2);
  EXPECT_EQ(Live("Spark"), 0u);
  EXPECT_EQ(Idle("Spark"), 2u);
  EXPECT_TRUE(first[0]->elements[0]->gameObject().activeSelf()) << "a released copy stays active in place";
  controller->Play("Spark");
  controller->Play("Spark");
  const auto second = *controller->GetPlayers("Spark");
  // Sets, because either idle copy may be handed out first.
  EXPECT_EQ((std::set{first[0]->elements[0].Get(), first[1]->elements[0].Get()}),
            (std::set{second[0]->elements[0].Get(), second[1]->elements[0].Get()}));
  EXPECT_EQ(Idle("Spark"), 0u);
}

TEST_F(Effects, ALoopingSystemPlaysUntilAborted) {
  Add("Glow", FollowMode::None);
  controller->Play("Glow");
  EXPECT_FLOAT_EQ(controller->GetLifetime("Glow"), -1);
  // Well beyond the child's 2 s duration of 120 frames, so only the loop keeps the effect alive.
  Step(200);
  EXPECT_EQ(Live("Glow"), 1u);
  controller->Abort("Glow");
  Step();
  EXPECT_EQ(Live("Glow"), 0u);
}

struct FollowCase {
  FollowMode mode;
  bool followsPosition;
  bool followsRotation;
};

TEST_F(Effects, EffectsFollowPositionRotationOrBoth) {
  for (const FollowCase& c : {FollowCase{FollowMode::None, false, false}, FollowCase{FollowMode::Position, true, false},
                              FollowCase{FollowMode::Rotation, false, true}, FollowCase{FollowMode::All, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Back to the origin before Play, so the effect starts at its offset (0, 1, 0) in each round.
    body->transform().SetPositionAndRotation({0, 0, 0}, engine::Quaternion(1, 0, 0, 0));
    // Leaves the container added next as the only one named Glow; otherwise Play could find an
    // earlier follow mode.
    controller->resources.clear();
    Add("Glow", c.mode, {0, 1, 0});
    controller->Play("Glow");
    const auto player = controller->GetPlayers("Glow")->back();
    body->transform().SetPositionAndRotation({3, 0, 0}, engine::Euler({0, 90, 0}));
    Step();
    for (const auto& ps : player->elements) {
      const engine::Vector3 at = ps->transform().position();
      // The offset lies along the turning axis, so the 90 degree turn does not move it and the
      // expected points hold for any mode.
      const engine::Vector3 expected = c.followsPosition ? engine::Vector3{3, 1, 0} : engine::Vector3{0, 1, 0};
      EXPECT_NEAR(glm::distance(at, expected), 0, 1e-5f) << ps->gameObject().name;
      // The absolute value is needed because a quaternion and its negative are the same rotation.
      // An unturned system gives about 0.707 here, well below the limit.
      const float turned = std::abs(glm::dot(ps->transform().rotation(), engine::Euler({0, 90, 0})));
      EXPECT_EQ(turned > 0.999f, c.followsRotation) << ps->gameObject().name;
    }
    controller->Abort("Glow");
    Step();
  }
}

TEST_F(Effects, APausedAbortClearsARunningAbortLetsParticlesFade) {
  Add("Spark", FollowMode::None);
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    controller->Play("Spark");
    const auto player = controller->GetPlayers("Spark")->back();
    Step(20);
    // The child system is used because it emits for 2 s and is still running after 20 frames, with
    // about 6 particles at 20 per second.
    engine::ParticleSystem* ps = player->elements[1].Get();
    ASSERT_GT(ps->particleCount(), 0);
    if (paused) controller->Pause("Spark");
    controller->Abort("Spark");
    Step();
    EXPECT_EQ(ps->particleCount() == 0, paused);
    EXPECT_FALSE(ps->isEmitting());
    // Particles left by the running abort live up to 3 s, or 180 frames. Waiting 200 lets them die
    // before the paused round takes the same copy.
    Step(200);
  }
}

/// What happens to the controller while its effect plays.
enum class Gone { Component, Object, Deactivated };

struct EndCase {
  const char* name;
  Gone gone;
  bool loop;
};

TEST_F(Effects, AnEffectEndsAndGoesBackWhateverBecomesOfItsController) {
  for (const EndCase& c : {EndCase{"component destroyed", Gone::Component, false},
                           EndCase{"component destroyed, looping", Gone::Component, true},
                           EndCase{"object destroyed", Gone::Object, false},
                           EndCase{"object destroyed, looping", Gone::Object, true},
                           EndCase{"object deactivated", Gone::Deactivated, false},
                           EndCase{"object deactivated, looping", Gone::Deactivated, true}}) {
    SCOPED_TRACE(c.name);
    const std::string fx = c.loop ? "Glow" : "Spark";
    body = world().CreateGameObject("Carrier");
    controller = body->AddComponent<FxController>();
    Add(fx, FollowMode::Position);
    controller->Play(fx);
    // A copy of the list, since the controller and its players may be gone by the time the systems
    // are checked.
    const auto systems = controller->GetPlayers(fx)->back()->elements;
    ASSERT_EQ(Idle(fx), 0u);
    Step(10);
    switch (c.gone) {
      case Gone::Component:
        engine::Destroy(controller);
        break;
      case Gone::Object:
        engine::Destroy(body);
        break;
      case Gone::Deactivated:
        body->SetActive(false);
        break;
    }
    // Deactivating the object does not end a looping effect, so this case needs an explicit abort,
    // which must still work on the inactive controller.
    if (c.loop && c.gone == Gone::Deactivated) {
      Step(200);
      EXPECT_EQ(Idle(fx), 0u) << "a looping effect plays on while its controller lives";
      EXPECT_TRUE(systems[1]->isEmitting());
      controller->Abort(fx);
      Step();
    } else if (c.loop) {
      // With the controller destroyed nothing could abort the loop any more, so the effect has to
      // stop by itself within these frames.
      Step(2);
    } else {
      // Together with the 10 frames before, this makes 110 of the 120 a Spark needs; the 11 that
      // follow take it to 121.
      Step(100);
      EXPECT_EQ(Idle(fx), 0u) << "still counting down";
      Step(11);
    }
    // Exactly one, also in later rounds: the copy of the previous round was taken again rather
    // than a second one made.
    EXPECT_EQ(Idle(fx), 1u) << "the copy is back";
    for (const auto& ps : systems) EXPECT_FALSE(ps->isEmitting()) << ps->gameObject().name;
    auto* next = world().CreateGameObject("Next")->AddComponent<FxController>();
    FxContainer again;
    again.name.value = fx;
    again.particles = world().assets().Template(fx);
    next->resources = {again};
    next->Play(fx);
    EXPECT_EQ(next->GetPlayers(fx)->back()->elements[0].Get(), systems[0].Get()) << "handed out again";
    EXPECT_EQ(Idle(fx), 0u);
    // Puts the copy back, so the next round with this effect finds it idle.
    next->Abort(fx);
    Step();
  }
}

TEST_F(Effects, ConsequenceSkipsEmptySlots) {
  engine::GameObject* a = world().CreateGameObject("A");
  engine::GameObject* b = world().CreateGameObject("B");
  Consequence c;
  c._type = Consequence::Etype::GameobjectToDisable;
  // The empty slot sits between two objects, so B changes only if the loop carries on past it.
  c._gameObjects = {a, nullptr, b};
  c.Resolve();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  c._type = Consequence::Etype::GameobjectToEnable;
  c.Resolve();
  EXPECT_TRUE(a->activeSelf() && b->activeSelf());
}

}  // namespace
