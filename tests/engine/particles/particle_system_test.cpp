/*
 * Drives particle systems through whole game frames and compares particle counts, positions,
 * velocities and play state with values worked out by hand. MakeSystem builds a quiet system in
 * the fixture's world; a test then sets the modules it is about, starts it with Play, Emit or
 * Simulate, advances time with Step or RunFor, and reads the particles back. Table-driven tests
 * that build a system for each row call Restart first, so one row's objects and clock cannot leak
 * into the next. The last two tests cover loading: module values read from a scene file, and the
 * error text for bad ones.
 */
#include "engine/particles/particle_system.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/particles/particle_system_renderer.hpp"
#include "engine/render/primitives.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

class ParticleSystemTest : public tumbo_test::WorldTest {
 protected:
  /// A stopped system that emits nothing on its own: particles are born at
  /// the object's origin, standing still, living 100 s.
  ParticleSystem* MakeSystem(const std::string& name = "Fx", Transform* parent = nullptr) {
    // The object is inactive while the component is added and set up. A system plays on awake by
    // default, so on an active object it could start before playOnAwake is turned off below.
    GameObject* o = world().CreateGameObject(name);
    if (parent != nullptr) o->transform().SetParent(parent, false);
    o->SetActive(false);
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 100;
    ps->main.startSpeed = 0;
    ps->emission.rateOverTime = 0;
    ps->shape.enabled = false;
    // A fixed seed makes the random shapes and curves repeat from run to run, whatever seed the
    // world has.
    ps->useAutoRandomSeed = false;
    o->SetActive(true);
    return ps;
  }
  /// Runs whole frames until `seconds` of game time have passed.
  void RunFor(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }
  // Particle positions are kept in simulation space, which is the object's or the world's
  // depending on main.simulationSpace; the matrix brings both to world space. The w of 1 lets its
  // translation apply. The index must be below particleCount(), as nothing checks it here.
  static Vector3 WorldPosition(const ParticleSystem& ps, int i) {
    return Vector3(ps.SimulationToWorldMatrix() *
                   Vector4(ps.particles()[static_cast<size_t>(i)].position, 1));
  }
};

// Lifetimes of 100 s outlast every row, so the live count equals all births so far and can be
// checked as a running total.
TEST_F(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes) {
  struct Check {
    float at;
    int count;
  };
  struct Case {
    const char* name;
    std::vector<Burst> bursts;
    bool loop;
    // Times must ascend, because the loop below runs only the gap between one check and the next.
    std::vector<Check> checks;
    int maxParticles = 1000;
  };
  Burst unlikely{0.1f, 5};
  unlikely.probability = 0;
  // Burst fields are time, count, cycles and interval. {0, 4, 3, 0.2} fires at 0, 0.2 and 0.4 s,
  // giving 4, 8 and 12. A cycle count of 0 repeats until the duration ends: with 0.25 s steps in 1
  // s that is 0, 0.25, 0.5 and 0.75, so 4 births, since a firing at exactly 1 s is already too
  // late. With loop on, a burst at 0.1 s comes again at 1.1 and 2.1 s.
  const Case cases[] = {
      {"one burst at its time", {{0.5f, 10}}, false, {{0.45f, 0}, {0.55f, 10}, {2, 10}}},
      {"a burst at 0 fires in the first frame", {{0, 4}}, false, {{kFrame, 4}}},
      {"three cycles every 0.2 s", {{0, 4, 3, 0.2f}}, false, {{0.1f, 4}, {0.3f, 8}, {0.5f, 12}, {0.9f, 12}}},
      {"endless cycles until the cycle ends", {{0, 1, 0, 0.25f}}, false, {{0.1f, 1}, {0.6f, 3}, {3, 4}}},
      {"fires again in each loop", {{0.1f, 2}}, true, {{0.5f, 2}, {1.5f, 4}, {2.5f, 6}}},
      {"fires once without loop", {{0.1f, 2}}, false, {{2.5f, 2}}},
      {"two bursts add up", {{0.1f, 2}, {0.2f, 3}}, false, {{0.15f, 2}, {0.25f, 5}}},
      {"a random count takes the floor", {{0, MinMaxCurve(3.0f, 3.9f)}}, false, {{0.1f, 3}}},
      {"probability 0 never fires", {unlikely}, false, {{0.5f, 0}}},
      {"at or after the end never fires", {{1, 3}, {1.5f, 3}}, false, {{2.5f, 0}}},
      {"capped by maxParticles", {{0, 10}}, false, {{0.1f, 6}}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 1;
    ps->main.loop = c.loop;
    ps->main.maxParticles = c.maxParticles;
    ps->emission.SetBursts(c.bursts);
    ps->Play();
    float now = 0;
    for (const Check& check : c.checks) {
      // RunFor rounds each gap to whole frames, so the real time may be a little off the nominal
      // one. Apart from the row that checks the very first frame, check times keep clear of the
      // bursts for that reason.
      RunFor(check.at - now);
      now = check.at;
      EXPECT_EQ(ps->particleCount(), check.count) << "at " << check.at << " s";
    }
  }
}

// Each row covers one second of game time, with different frame lengths, to show that the number
// of births follows elapsed time and not the number of frames.
TEST_F(ParticleSystemTest, RateOverTimeEmitsItsRateOverOneSecond) {
  struct Case {
    float rate;
    float frame;
    float startDelay;
    int expected;
  };
  // Only whole particles are born: 7.5 per second gives 7 and the remaining half gives none. A
  // delay of 0.5 s leaves half a second of emission, so a rate of 10 gives 5.
  const Case cases[] = {
      {10, kFrame, 0, 10}, {60, kFrame, 0, 60},   {7.5f, kFrame, 0, 7}, {10, 1.0f / 30, 0, 10},
      {25, 0.1f, 0, 25},   {10, kFrame, 0.5f, 5}, {0, kFrame, 0, 0},    {600, kFrame, 0, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rate " << c.rate << " frame " << c.frame << " delay "
                                    << c.startDelay);
    Restart();
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = c.rate;
    ps->main.startDelay = c.startDelay;
    ps->Play();
    // The frame length sets the number of steps: 0.1 s takes 10 steps, 1/30 s takes 30.
    Step(static_cast<int>(std::lround(1.0f / c.frame)), c.frame);
    EXPECT_EQ(ps->particleCount(), c.expected);
    // The system's clock starts after the delay, so a 0.5 s delay reads 0.5 after one second.
    EXPECT_NEAR(ps->time(), 1.0f - c.startDelay, 1e-3f);
  }
}

TEST_F(ParticleSystemTest, ParticlesEndWhenTheirLifetimeRunsOut) {
  for (const float lifetime : {0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(lifetime);
    Restart();
    ParticleSystem* ps = MakeSystem();
    // Emission is over after 0.1 s, well before the shortest lifetime of 0.25 s. From then on only
    // the live particles keep the system playing, which is what the last checks rely on.
    ps->main.duration = 0.1f;
    ps->main.loop = false;
    ps->main.startLifetime = lifetime;
    ps->emission.SetBursts({{0, 3}});
    ps->Play();
    Step();
    ASSERT_EQ(ps->particleCount(), 3);
    // A particle is not aged in the frame it is born in, so it still has its full lifetime here.
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, lifetime);
    // This leaves about one frame of life. The two steps that follow pass the end with a frame to
    // spare, so float rounding cannot decide the result.
    RunFor(lifetime - kFrame);
    EXPECT_EQ(ps->particleCount(), 3) << "still alive a frame before the end";
    EXPECT_TRUE(ps->isPlaying());
    Step(2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped()) << "no emission and no particles left";
  }
}

// After 1 s at 10 per second the oldest particle is at most 1 s old and lives 1.5 s. A further
// 0.25 s therefore kills none, and another 1.5 s outlasts even the youngest.
TEST_F(ParticleSystemTest, StopEndsEmissionAndClearsOnlyWhenAsked) {
  struct Case {
    ParticleSystemStopBehavior behavior;
    int countAfterStop;
    bool stoppedAtOnce;
  };
  const Case cases[] = {
      {ParticleSystemStopBehavior::StopEmitting, 10, false},
      {ParticleSystemStopBehavior::StopEmittingAndClear, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.behavior));
    Restart();
    ParticleSystem* ps = MakeSystem();
    ps->main.startLifetime = 1.5f;
    ps->emission.rateOverTime = 10;
    ps->Play();
    RunFor(1);
    ASSERT_EQ(ps->particleCount(), 10);
    ps->Stop(true, c.behavior);
    EXPECT_FALSE(ps->isEmitting());
    // Time goes back to 0 at once in both modes, even while particles are still alive; isStopped()
    // turns true only when none are left.
    EXPECT_EQ(ps->time(), 0);
    EXPECT_EQ(ps->particleCount(), c.countAfterStop);
    EXPECT_EQ(ps->isStopped(), c.stoppedAtOnce);
    RunFor(0.25f);
    EXPECT_EQ(ps->particleCount(), c.countAfterStop) << "nothing new is emitted, nothing has died yet";
    RunFor(1.5f);
    EXPECT_EQ(ps->particleCount(), 0) << "the live particles finished their lives";
    EXPECT_TRUE(ps->isStopped());
  }
}

TEST_F(ParticleSystemTest, PauseHoldsParticlesAndTimeUntilPlay) {
  ParticleSystem* ps = MakeSystem();
  // Particles must be moving for this test to mean anything: with MakeSystem's speed of 0 their
  // positions would stay equal even if the pause did nothing.
  ps->main.startSpeed = 2;
  ps->shape.enabled = true;
  ps->shape.shapeType = ParticleSystemShapeType::Sphere;
  ps->emission.rateOverTime = 20;
  ps->Play();
  RunFor(0.5f);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  // A copy, so that later changes inside the system cannot alter the values compared against.
  const std::vector<Particle> held(ps->particles().begin(), ps->particles().end());
  const float time = ps->time();
  RunFor(1);
  ASSERT_EQ(ps->particleCount(), static_cast<int>(held.size())) << "a paused system emits nothing";
  for (size_t i = 0; i < held.size(); ++i) {
    // Compared exactly, without tolerance: a paused system must not touch its particles at all,
    // not even by a tiny step.
    EXPECT_EQ(ps->particles()[i].position, held[i].position);
    EXPECT_EQ(ps->particles()[i].remainingLifetime, held[i].remainingLifetime);
  }
  EXPECT_EQ(ps->time(), time);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  Step();
  EXPECT_NEAR(ps->time(), time + kFrame, 1e-5f) << "resumes where it was";
  EXPECT_NE(ps->particles()[0].position, held[0].position);
}

TEST_F(ParticleSystemTest, PlayRestartsAStoppedOrFinishedSystemAndResumesAPausedOne) {
  struct Case {
    const char* name;
    void (*before)(ParticleSystem&);
    float timeAfterPlay;
    // Compared with the live count, so it holds the burst particles that were not cleared away.
    int burstsFired;
  };
  // Each row has run 0.5 s and fired its burst at 0 once. Stop() keeps that particle and the new
  // start fires again, giving 2; stopping with clear removes it first, giving 1. Clear() alone
  // leaves the clock running, so the burst at 0 is already past and the count stays 0. These
  // lambdas capture nothing, which lets them convert to plain function pointers.
  const Case cases[] = {
      {"playing: goes on", [](ParticleSystem&) {}, 0.5f + kFrame, 1},
      {"paused: resumes", [](ParticleSystem& ps) { ps.Pause(); }, 0.5f + kFrame, 1},
      {"stopped: starts again", [](ParticleSystem& ps) { ps.Stop(); }, kFrame, 2},
      {"stopped and cleared: starts again",
       [](ParticleSystem& ps) { ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear); }, kFrame,
       1},
      {"cleared while playing: goes on", [](ParticleSystem& ps) { ps.Clear(); }, 0.5f + kFrame, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ParticleSystem* ps = MakeSystem();
    ps->main.duration = 1;
    ps->main.loop = true;
    ps->emission.SetBursts({{0, 1}});
    ps->Play();
    RunFor(0.5f);
    c.before(*ps);
    ps->Play();
    Step();
    EXPECT_NEAR(ps->time(), c.timeAfterPlay, 1e-4f);
    EXPECT_EQ(ps->particleCount(), c.burstsFired);
    EXPECT_TRUE(ps->isPlaying());
  }
}

TEST_F(ParticleSystemTest, ALoopingSystemStartsEachCycleAgainAndAFinishedOneReplays) {
  ParticleSystem* ps = MakeSystem();
  ps->main.duration = 1;
  ps->main.loop = true;
  // Frames alone must not start the system, as playOnAwake is off.
  RunFor(0.5f);
  EXPECT_EQ(ps->time(), 0) << "not played yet";
  ps->Play();
  RunFor(1.25f);
  // 1.25 s into a 1 s loop the clock has wrapped to 0.25.
  EXPECT_NEAR(ps->time(), 0.25f, 1e-3f);
  // Emitting describes the state of the cycle, not the output: it is true here although the rate
  // is 0 and there are no bursts.
  EXPECT_TRUE(ps->isEmitting());

  ps->main.loop = false;
  ps->main.startLifetime = 0.5f;
  ps->emission.SetBursts({{0, 2}});
  // Play on a running system just goes on, so it is stopped first to begin the new settings at
  // time 0.
  ps->Stop();
  ps->Play();
  // Long enough for both ends: the 1 s duration is over, and the particles born at 0 died at about
  // 0.5 s.
  RunFor(1.1f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  Step();
  EXPECT_EQ(ps->particleCount(), 2) << "a finished system plays its bursts again";
}

TEST_F(ParticleSystemTest, EmitAddsParticlesAndAStoppedSystemPlaysThemOut) {
  ParticleSystem* ps = MakeSystem();
  ps->main.startLifetime = 0.5f;
  // Zero and negative counts add nothing.
  ps->Emit(0);
  ps->Emit(-3);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(7);
  EXPECT_EQ(ps->particleCount(), 7);
  // Emit on a stopped system makes it play until its particles die, but starts no emission of its
  // own; the two flags differ for that reason.
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  RunFor(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  // The cap holds for Emit as well: of the 7 asked for, 4 are born and the rest are dropped.
  ps->main.maxParticles = 4;
  ps->Emit(7);
  EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleSystemTest, SimulateFastForwardsAndPauses) {
  ParticleSystem* ps = MakeSystem();
  ps->emission.rateOverTime = 10;
  // Simulate restarts by default, runs the given time at once without any world frames, and leaves
  // the system paused.
  ps->Simulate(1);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_NEAR(ps->time(), 1, 1e-4f);
  // The third argument turns the restart off, so 0.5 s more at 10 per second adds 5 to the 10
  // already there.
  ps->Simulate(0.5f, true, false);
  EXPECT_EQ(ps->particleCount(), 15);
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 5) << "restart clears first";
  RunFor(1);
  EXPECT_EQ(ps->particleCount(), 5) << "still paused";
}

TEST_F(ParticleSystemTest, WithChildrenReachesTheSystemsBelow) {
  struct Case {
    bool withChildren;
    bool childPlays;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.withChildren);
    Restart();
    ParticleSystem* parent = MakeSystem("Parent");
    ParticleSystem* child = MakeSystem("Child", &parent->transform());
    ParticleSystem* grandchild = MakeSystem("Grandchild", &child->transform());
    // Inactive on purpose: the walk down the hierarchy must not skip objects that are switched
    // off.
    grandchild->gameObject().SetActive(false);
    parent->Play(c.withChildren);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_EQ(child->isPlaying(), c.childPlays);
    EXPECT_EQ(grandchild->isPlaying(), c.childPlays) << "inactive systems are reached too";
    // Gives the child something to lose. With children included the parent's clear removes these
    // 2; otherwise they stay.
    child->Emit(2);
    parent->Stop(c.withChildren, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->particleCount(), c.withChildren ? 0 : 2);
    // False in both rows for different reasons: either the parent's Stop reached the child, or the
    // child was never played and Emit does not start emission.
    EXPECT_EQ(child->isEmitting(), false);
  }
}

// Builds its object by hand because MakeSystem turns playOnAwake off, and the default is what is
// tested here.
TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenEnabledAndADisabledSystemHoldsStill) {
  GameObject* o = world().CreateGameObject("Fx");
  o->SetActive(false);
  ParticleSystem* ps = o->AddComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isStopped());
  o->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  Step(30);
  const float time = ps->time();
  ps->SetEnabled(false);
  Step(30);
  EXPECT_EQ(ps->time(), time);
  // Enabling again continues from the held time and does not restart, unlike a first activation,
  // which begins at 0.
  ps->SetEnabled(true);
  Step();
  EXPECT_NEAR(ps->time(), time + kFrame, 1e-5f);
}

TEST_F(ParticleSystemTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
  struct Case {
    ParticleSystemSimulationSpace space;
    Vector3 expected;
  };
  // The particle is born at world (0, 1, 0). The object then moves to (5, 0, 0) without rotation:
  // in Local space the particle keeps its offset (0, 1, 0) and lands at (5, 1, 0), in World space
  // it stays.
  const Case cases[] = {
      {ParticleSystemSimulationSpace::Local, {5, 1, 0}},
      {ParticleSystemSimulationSpace::World, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    Restart();
    ParticleSystem* ps = MakeSystem();
    ps->main.simulationSpace = c.space;
    ps->shape.enabled = true;
    ps->shape.shapeType = ParticleSystemShapeType::Box;
    // A box of zero size shrinks to a single point, so the birth position is exactly
    // shape.position and not random.
    ps->shape.scale = {0, 0, 0};
    ps->shape.position = {0, 1, 0};
    Transform& t = ps->transform();
    t.SetPosition({1, 1, 0});
    // A quarter turn about Z takes local up to world -X, so the offset (0, 1, 0) from (1, 1, 0)
    // gives (0, 1, 0).
    t.SetEulerAngles({0, 0, 90});
    ps->Emit(1);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(WorldPosition(*ps, 0), Vector3{0, 1, 0}, 1e-5f)))
        << "born one unit along the object's turned up axis";
    t.SetPosition({5, 0, 0});
    t.SetEulerAngles({0, 0, 0});
    Step();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(WorldPosition(*ps, 0), c.expected, 1e-5f)))
        << WorldPosition(*ps, 0).x << ", " << WorldPosition(*ps, 0).y;
  }
}

TEST_F(ParticleSystemTest, GravityPullsParticlesInWorldTermsInBothSpaces) {
  for (const auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
    SCOPED_TRACE(static_cast<int>(space));
    Restart();
    ParticleSystem* ps = MakeSystem();
    ps->main.simulationSpace = space;
    ps->main.gravityModifier = 1;
    // The turn tells the two frames apart: gravity wrongly taken along the object's own down axis
    // would push the particle to world +X, which the check on p.x would catch.
    ps->transform().SetEulerAngles({0, 0, 90});
    ps->Emit(1);
    ps->Play();
    RunFor(0.5f);
    const Vector3 p = WorldPosition(*ps, 0);
    EXPECT_NEAR(p.x, 0, 1e-4f);
    // The range around 1.2 is wide because stepping frame by frame does not give exactly the
    // closed formula.
    EXPECT_LT(p.y, -0.9f) << "about g t^2 / 2 = 1.2 down";
    EXPECT_GT(p.y, -1.4f);
  }
}

TEST_F(ParticleSystemTest, MeshShapeBirthsParticlesOnTheMesh) {
  // The object stands at (3, 0, 0) and is twice as large: points on the
  // mesh are scaled and moved with it.
  const auto onBoxSurface = [](Vector3 p) {
    // Offset from the box centre with signs dropped. The box is 2 wide and scaled by 2, so its
    // half size is 2, and a point is on the surface when its largest coordinate is 2.
    const Vector3 a = glm::abs(p - Vector3{3, 0, 0});
    const float m = std::max({a.x, a.y, a.z});
    return std::fabs(m - 2) < 1e-4f;
  };
  const auto onBoxEdgeOrDiagonal = [&](Vector3 p) {
    const Vector3 a = glm::abs(p - Vector3{3, 0, 0});
    // Two coordinates at 2 mean an edge of the box. One at 2 with the other two equal means a
    // diagonal of that face, which is also a triangle edge, since each square face is made of two
    // triangles.
    int atMax = 0;
    for (int i = 0; i < 3; ++i) atMax += std::fabs(a[i] - 2) < 1e-4f ? 1 : 0;
    // On a face and on one of its borders or its diagonal (|u| = |v|).
    const bool diagonal = (std::fabs(a.x - 2) < 1e-4f && std::fabs(a.y - a.z) < 1e-4f) ||
                          (std::fabs(a.y - 2) < 1e-4f && std::fabs(a.x - a.z) < 1e-4f) ||
                          (std::fabs(a.z - 2) < 1e-4f && std::fabs(a.x - a.y) < 1e-4f);
    return onBoxSurface(p) && (atMax >= 2 || diagonal);
  };
  const auto onBoxCorner = [](Vector3 p) {
    const Vector3 a = glm::abs(p - Vector3{3, 0, 0});
    return glm::all(glm::epsilonEqual(a, Vector3{2, 2, 2}, 1e-4f));
  };
  const auto onQuad = [](Vector3 p) {
    // A 1 by 1 quad scaled by 2 reaches 1 to each side of x = 3 and y = 0, and stays in the plane
    // z = 0.
    return std::fabs(p.z) < 1e-5f && std::fabs(p.x - 3) <= 1 + 1e-5f && std::fabs(p.y) <= 1 + 1e-5f;
  };
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    ParticleSystemMeshShapeType type;
    std::function<bool(Vector3)> on;
  };
  const Case cases[] = {
      {"box vertices", CreateBoxMesh({2, 2, 2}), ParticleSystemMeshShapeType::Vertex, onBoxCorner},
      {"box edges", CreateBoxMesh({2, 2, 2}), ParticleSystemMeshShapeType::Edge, onBoxEdgeOrDiagonal},
      {"box triangles", CreateBoxMesh({2, 2, 2}), ParticleSystemMeshShapeType::Triangle, onBoxSurface},
      {"quad triangles", CreateQuadMesh({1, 1}), ParticleSystemMeshShapeType::Triangle, onQuad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    ParticleSystem* ps = MakeSystem();
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.startSpeed = 1;
    ps->shape.enabled = true;
    ps->shape.shapeType = ParticleSystemShapeType::Mesh;
    ps->shape.meshShapeType = c.type;
    ps->shape.mesh = c.mesh;
    ps->transform().SetPosition({3, 0, 0});
    ps->transform().SetLocalScale({2, 2, 2});
    ps->Emit(300);
    ASSERT_EQ(ps->particleCount(), 300);
    // Failures are counted and checked once, so a broken shape gives one message and not 300.
    int wrong = 0;
    for (int i = 0; i < ps->particleCount(); ++i) wrong += c.on(WorldPosition(*ps, i)) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
    // The object's scale of 2 applies to positions only; the speed must stay at startSpeed.
    for (const Particle& p : ps->particles()) EXPECT_NEAR(glm::length(p.velocity), 1, 1e-4f);
  }
}

TEST_F(ParticleSystemTest, MeshShapeFollowsNormalsAndTriangleAreas) {
  // Two triangles in the z = 0 plane facing -Z: one of area 0.5, one of 1.5.
  auto mesh = std::make_shared<Mesh>();
  // The winding decides the front: for the first triangle (0, 1, 0) x (1, 0, 0) = (0, 0, -1). The
  // second has base 3 and height 1. All its points have x of 2 or more, which is how the loop
  // below tells the two apart.
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {5, 0, 0}});
  mesh->SetTriangles({0, 1, 2, 3, 4, 5});
  ParticleSystem* ps = MakeSystem();
  ps->main.startSpeed = 1;
  ps->shape.enabled = true;
  ps->shape.shapeType = ParticleSystemShapeType::Mesh;
  ps->shape.meshShapeType = ParticleSystemMeshShapeType::Triangle;
  ps->shape.mesh = mesh;
  // The cap must allow all 4000, since the share below is divided by that number.
  ps->main.maxParticles = 4000;
  ps->Emit(4000);
  int onLarge = 0;
  for (const Particle& p : ps->particles()) {
    onLarge += p.position.x >= 2 ? 1 : 0;
    ASSERT_TRUE(glm::all(glm::epsilonEqual(p.velocity, Vector3{0, 0, -1}, 1e-5f)))
        << "without normals the face's front: " << p.velocity.z;
  }
  // 1.5 of the total area 2 is 0.75. With 4000 samples the standard deviation is about 0.007, so
  // 0.03 leaves more than four of them.
  EXPECT_NEAR(onLarge / 4000.0, 0.75, 0.03) << "each triangle as likely as its area";

  // The normals go into the mesh the shape already holds, so the next Emit has to see the change.
  mesh->SetNormals(std::vector<Vector3>(6, Vector3{0, 1, 0}));
  // Needed twice over: the system is at its cap of 4000, so Emit(10) would add nothing, and the
  // old particles would fail the new check.
  ps->Clear();
  ps->Emit(10);
  for (const Particle& p : ps->particles()) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(p.velocity, Vector3{0, 1, 0}, 1e-5f))) << "vertex normals";
  }

  // With no triangles to pick from, particles are born at the shape's origin.
  ps->shape.mesh = std::make_shared<Mesh>();
  ps->Clear();
  ps->Emit(3);
  for (const Particle& p : ps->particles()) EXPECT_EQ(p.position, (Vector3{0, 0, 0})) << "an empty mesh";
}

TEST_F(ParticleSystemTest, ShapesBirthParticlesWithinTheirBounds) {
  struct Case {
    ParticleSystemShapeType type;
    float radiusThickness;
    std::function<bool(const Particle&)> ok;
  };
  // A thickness of 1 fills the whole shape and 0 keeps to its rim or surface, hence the "at most
  // 2" and "exactly 2" radius checks. Speed is 1, so a velocity is also the unit direction of
  // travel.
  const Case cases[] = {
      {ParticleSystemShapeType::Sphere, 1,
       [](const Particle& p) { return glm::length(p.position) <= 2 + 1e-4f; }},
      {ParticleSystemShapeType::Sphere, 0,
       [](const Particle& p) { return std::fabs(glm::length(p.position) - 2) < 1e-4f; }},
      {ParticleSystemShapeType::Hemisphere, 1,
       [](const Particle& p) { return glm::length(p.position) <= 2 + 1e-4f && p.position.z >= 0; }},
      {ParticleSystemShapeType::Cone, 1,
       [](const Particle& p) {
         // The angle away from +Z. Rounding can push z slightly past 1, where acos would give NaN,
         // so it is clamped first.
         const float spread = std::acos(Clamp(p.velocity.z, -1.0f, 1.0f)) * kRad2Deg;
         return p.position.z == 0 && glm::length(p.position) <= 2 + 1e-4f && spread <= 30 + 1e-3f;
       }},
      {ParticleSystemShapeType::Circle, 0,
       [](const Particle& p) {
         // Particles of a circle fly straight outwards, so the velocity equals the normalized
         // position.
         return p.position.z == 0 && std::fabs(glm::length(p.position) - 2) < 1e-4f &&
                glm::length(Normalized(p.position) - p.velocity) < 1e-4f;
       }},
      {ParticleSystemShapeType::Box, 1,
       [](const Particle& p) {
         // Half of the scale {3, 1, 1} set below; a box sends its particles along +Z.
         return glm::all(glm::lessThanEqual(glm::abs(p.position), Vector3{1.5f, 0.5f, 0.5f})) &&
                p.velocity == Vector3{0, 0, 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Restart();
    ParticleSystem* ps = MakeSystem();
    ps->main.startSpeed = 1;
    ps->shape.enabled = true;
    ps->shape.shapeType = c.type;
    ps->shape.radius = 2;
    ps->shape.angle = 30;
    ps->shape.radiusThickness = c.radiusThickness;
    // Only the box takes its size from scale. The others keep 1 so that their radius stays 2.
    ps->shape.scale = c.type == ParticleSystemShapeType::Box ? Vector3{3, 1, 1} : Vector3{1, 1, 1};
    ps->Emit(200);
    int wrong = 0;
    for (const Particle& p : ps->particles()) wrong += c.ok(p) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  // Returns the positions after half a second in a new world. Both the birth point and the speed
  // are random, so any difference in the random sequence shows in the result.
  const auto run = [&](uint64_t worldSeed, bool autoSeed) {
    Restart(WorldSettings{.seed = worldSeed, .contentRoot = {}});
    ParticleSystem* ps = MakeSystem();
    ps->useAutoRandomSeed = autoSeed;
    ps->randomSeed = 7;
    ps->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
    ps->shape.enabled = true;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->emission.rateOverTime = 30;
    ps->Play();
    RunFor(0.5f);
    std::vector<Vector3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(run(1, true), run(1, true));
  EXPECT_NE(run(1, true), run(2, true));
  EXPECT_EQ(run(1, false), run(2, false)) << "a fixed seed does not depend on the world's";
  Restart(WorldSettings{.seed = 1, .contentRoot = {}});
  // The first draw in a world with this seed and no particle system, kept as the reference.
  const float first = Random::value();
  Restart(WorldSettings{.seed = 1, .contentRoot = {}});
  run(1, true);
  Restart(WorldSettings{.seed = 1, .contentRoot = {}});
  // Creating and playing a system must leave the game's next random value the same as in the world
  // without one.
  MakeSystem()->Play();
  EXPECT_EQ(Random::value(), first) << "particles never draw from the game's generator";
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheParticlesAge) {
  ParticleSystem* ps = MakeSystem();
  // With a lifetime of 1, age is simply 1 minus the remaining lifetime, which the loop below uses.
  ps->main.startLifetime = 1;
  ps->main.startSize = 2;
  ps->main.startColor = Color{1, 1, 1, 1};
  Gradient fade;
  // Colour keys run from red to blue and alpha keys from 1 to 0, each list on its own. The start
  // colour is white, so the gradient comes through unchanged.
  fade.SetKeys({{Color{1, 0, 0, 1}, 0}, {Color{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = fade;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = MinMaxCurve(1, AnimationCurve::Linear(0, 1, 1, 0));
  ps->Emit(1);
  struct Case {
    float age;
    Color color;
    float size;
  };
  // At age 0.25 the colour is a quarter of the way to blue with alpha 0.75, and the size is the
  // start size 2 times the curve's 0.75, so 1.5.
  const Case cases[] = {
      {0, {1, 0, 0, 1}, 2}, {0.25f, {0.75f, 0, 0.25f, 0.75f}, 1.5f}, {0.5f, {0.5f, 0, 0.5f, 0.5f}, 1}};
  for (const Case& c : cases) {
    // A changed copy stands in for ageing: both getters work from the particle passed in, so no
    // frames need to run.
    Particle p = ps->particles()[0];
    p.remainingLifetime = 1 - c.age;
    const Color got = ps->GetCurrentColor(p);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(got, c.color, 1e-5f))) << c.age;
    EXPECT_NEAR(ps->GetCurrentSize(p), c.size, 1e-5f) << c.age;
  }
}

TEST_F(ParticleSystemTest, SceneFilesSetTheModulesByTheirNames) {
  content.Write("scenes/Fx.json", R"({"objects": [{"name": "Fx", "components": [
    {"type": "ParticleSystem",
     "main": {"duration": 2, "loop": false, "startLifetime": {"mode": "TwoConstants", "constantMin": 1, "constantMax": 2},
              "startSpeed": 0, "startSize": 0.5, "startColor": "#FF0000", "simulationSpace": "World",
              "playOnAwake": false, "maxParticles": 50, "gravityModifier": 0.5},
     "emission": {"rateOverTime": 0, "bursts": [{"time": 0.5, "count": 12, "cycleCount": 2, "repeatInterval": 0.25}]},
     "shape": {"shapeType": "Mesh", "meshShapeType": "Triangle", "mesh": "meshes/Cube", "scale": [2, 2, 2]},
     "colorOverLifetime": {"enabled": true, "color": {"mode": "Gradient", "gradient": {
         "colorKeys": [{"color": [1, 1, 1], "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}},
     "randomSeed": 3, "useAutoRandomSeed": false},
    {"type": "ParticleSystemRenderer", "renderMode": "Mesh", "mesh": "meshes/Sphere", "sortingOrder": 4}]}]})");
  world().scenes().LoadSceneNow("Fx");
  GameObject* o = GameObject::Find("Fx");
  ASSERT_NE(o, nullptr);
  ParticleSystem& ps = *o->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps.main.duration, 2);
  EXPECT_FALSE(ps.main.loop);
  EXPECT_EQ(ps.main.startLifetime.mode, ParticleSystemCurveMode::TwoConstants);
  // Halfway between the constants 1 and 2.
  EXPECT_EQ(ps.main.startLifetime.Evaluate(0, 0.5f), 1.5f);
  EXPECT_EQ(ps.main.startSize.Evaluate(0), 0.5f);
  EXPECT_EQ(ps.main.startColor.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(ps.main.simulationSpace, ParticleSystemSimulationSpace::World);
  EXPECT_EQ(ps.main.maxParticles, 50);
  // Stops the test before GetBurst(0) is called on an empty list.
  ASSERT_EQ(ps.emission.burstCount(), 1);
  EXPECT_EQ(ps.emission.GetBurst(0).count.Evaluate(Time::time()), 12) << "as an area reads its first burst";
  EXPECT_EQ(ps.emission.GetBurst(0).cycleCount, 2);
  EXPECT_EQ(ps.shape.shapeType, ParticleSystemShapeType::Mesh);
  ASSERT_NE(ps.shape.mesh, nullptr);
  EXPECT_EQ(ps.shape.mesh->name, "Cube");
  EXPECT_NEAR(ps.colorOverLifetime.color.Evaluate(0.5f).a, 0.5f, 1e-6f);
  EXPECT_FALSE(ps.useAutoRandomSeed);
  const auto& renderer = *o->GetComponent<ParticleSystemRenderer>();
  EXPECT_EQ(renderer.renderMode, ParticleSystemRenderMode::Mesh);
  EXPECT_EQ(renderer.sortingOrder, 4);
  ASSERT_NE(renderer.mesh, nullptr);

  ps.Play();
  RunFor(1);
  // The burst of 12 fires at 0.5 and again at 0.75 s. That stays under the cap of 50, and
  // lifetimes of at least 1 s mean none has died yet.
  EXPECT_EQ(ps.particleCount(), 24);
  GameObject* copy = world().Instantiate(*o);
  const ParticleSystem& copied = *copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(copied.emission.GetBurst(0).count.Evaluate(0), 12);
  // The copy shares the same mesh object; only the settings are duplicated.
  EXPECT_EQ(copied.shape.mesh, ps.shape.mesh);
  EXPECT_TRUE(copied.isStopped()) << "a copy starts without the original's particles";
  EXPECT_EQ(copied.particleCount(), 0);
}

TEST_F(ParticleSystemTest, BadModuleValuesNameThePlace) {
  struct Case {
    const char* component;
    const char* message;
  };
  const Case cases[] = {
      {R"({"type": "ParticleSystem", "main": {"startSize": "big"}})",
       "/objects/0/components/0/main/startSize: expected a number or an object"},
      {R"({"type": "ParticleSystem", "main": {"startColor": true}})",
       "/objects/0/components/0/main/startColor: expected a colour or an object"},
      {R"({"type": "ParticleSystem", "shape": {"shapeType": "Donut"}})",
       "/objects/0/components/0/shape/shapeType: unknown value \"Donut\""},
      {R"({"type": "ParticleSystem", "emission": {"bursts": [{"count": {"mode": "Many"}}]}})",
       "/objects/0/components/0/emission/bursts/0/count/mode: unknown value \"Many\""},
      {R"({"type": "ParticleSystem", "main": {"startSpeed": {"constnt": 1}}})",
       "/objects/0/components/0/main/startSpeed/constnt: unknown field"},
  };
  for (const Case& c : cases) {
    // Puts the component at /objects/0/components/0, the prefix that the expected messages begin
    // with.
    const std::string text = std::string(R"({"objects": [{"components": [)") + c.component + "]}]}";
    try {
      LoadSceneText(world(), text, "scenes/bad.json", 7);
      // Reached only when loading did not throw.
      ADD_FAILURE() << "no error for " << c.component;
    } catch (const ContentError& e) {
      const std::string what = e.what();
      // A search limited to position 0 tests for a prefix: the message must begin with the file's
      // name.
      EXPECT_EQ(what.rfind("scenes/bad.json ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace engine
