// Level props: the wall clock, the orientation guide and the one-line props.

#include "game/mechanisms/level_props.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/app/source_tree.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/mechanisms/change_color.hpp"
#include "game/mechanisms/clock.hpp"
#include "game/mechanisms/mechanisms_fixture.hpp"
#include "support/expect_near.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Oskavel::TumboKruffel;
using tumbo_test::Item;

/// The angle in degrees between two rotations.
float Between(engine::Quaternion a, engine::Quaternion b) {
  // A quaternion and its negative describe the same rotation, so the sign of the product is
  // dropped.
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // The product is the cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90. Rounding
  // can push it just above 1, where acos would return NaN, so it is capped.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

class Props : public tumbo_test::MechanismLevel {
 protected:
  // The time source is static and the tests' lambdas hold `this`, so it must be cleared before the
  // fixture goes away.
  ~Props() override { Clock::SetTimeSource(nullptr); }

  /// The x angle a hand was turned to matches `degrees`.
  void ExpectHand(const char* hand, float degrees) {
    // Whole rotations are compared, not angles, so full turns drop out: -360 matches 0 and -389.5
    // matches -29.5.
    EXPECT_LT(Between(Object(hand).transform().localRotation(), engine::Euler(Vector3{degrees, 0, 0})), 0.01f)
        << hand << " at " << degrees;
  }
  // The hands are children of the clock and are found through their ids. Tests set the time source
  // before this call, because the hands are checked straight after loading.
  void LoadClock() {
    LoadWith(Item(
        "Clock", "[0, 5, 10]",
        R"({"type": "Oskavel.TumboKruffel.Clock", "secondHand": "S", "minuteHand": "M", "hourHand": "H"})",
        R"(, "children": [{"name": "S", "id": "S"}, {"name": "M", "id": "M"}, {"name": "H", "id": "H"}])"));
  }
  // The time source returns this value each time it is asked, so changing it changes what the
  // clock reads at its next tick.
  TimeOfDay now;
};

TEST_F(Props, TheClockTurnsItsHandsToTheTimeOfDay) {
  struct Case {
    TimeOfDay time;
    float second, minute, hour;
  };
  // Seconds and minutes turn 6 degrees each, and the hour hand 30 per hour plus half a degree per
  // minute: 14:25 gives 2 * 30 + 12.5 = 72.5. Hour 0 counts as 12, hence -360. The seconds do not
  // move the other hands, so 12:59:59 keeps the minute hand at -354.
  for (const Case& c : {Case{{14, 25, 30}, -180, -150, -72.5f}, Case{{0, 0, 0}, 0, 0, -360},
                        Case{{12, 59, 59}, -354, -354, -389.5f}, Case{{9, 15, 0}, 0, -90, -277.5f}}) {
    Restart();
    now = c.time;
    Clock::SetTimeSource([this] { return now; });
    LoadClock();
    SCOPED_TRACE(std::to_string(c.time.hour) + ":" + std::to_string(c.time.minute));
    ExpectHand("S", c.second);
    ExpectHand("M", c.minute);
    ExpectHand("H", c.hour);
  }
}

TEST_F(Props, TheClockTicksOnceASecondUntilFoundDisabled) {
  now = {14, 25, 30};
  Clock::SetTimeSource([this] { return now; });
  LoadClock();
  now.second = 31;
  // Half a second is too short for a tick, so the hand still shows second 30. The next 31 frames
  // bring the total to just over a second, and it moves to 31 * 6 = 186.
  Step(30, 1.0f / 60.0f);
  ExpectHand("S", -180);
  Step(31, 1.0f / 60.0f);
  ExpectHand("S", -186);
  auto& clock = Get<Clock>("Clock");
  clock.SetEnabled(false);
  now.second = 40;
  // 70 frames are more than a second, so one tick comes due while the clock is disabled. That tick
  // ends the watch: after enabling, two more seconds pass and the hand never reaches second 40.
  Step(70, 1.0f / 60.0f);
  clock.SetEnabled(true);
  Step(130, 1.0f / 60.0f);
  ExpectHand("S", -186);  // the watch ended for good
}

TEST_F(Props, TheClockReadsEveryHandFromLocalTime) {
  // Half an hour off UTC: UTC minutes would show the wrong minute.
  const char* saved = std::getenv("TZ");
  // A copy is needed because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::string before = saved ? saved : "";
  // In this notation the sign is reversed: -5:30 means five and a half hours ahead of UTC.
  setenv("TZ", "IST-5:30", 1);
  tzset();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const TimeOfDay read = Clock::SystemLocalTime();
    // The clock is read second, so a smaller second means a new minute began in between, as with
    // 59 followed by 0. The hour and minute could then differ for a good reason, so the reads are
    // repeated.
    if (read.second < local.tm_sec) continue;  // a minute turned between the reads
    EXPECT_EQ(read.hour, local.tm_hour);
    EXPECT_EQ(read.minute, local.tm_min);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // Adding 60 keeps the difference from going negative: 10:10 local is 4:40 UTC, and (10 - 40 +
    // 60) % 60 = 30.
    EXPECT_EQ((local.tm_min - utc.tm_min + 60) % 60, 30);
    break;
  }
  // A variable that was not set before is removed again, since an empty TZ is not the same as
  // none.
  if (saved) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(ClockTemplate, TheMenusClockShowsTheTimeAsTheCameraSeesIt) {
  // The camera looks along +z with +y up: 12 is +y, 3 is +x.
  Clock::SetTimeSource([] { return TimeOfDay{12, 15, 30}; });
  {
    engine::World world(engine::WorldSettings{.contentRoot = engine::DemoContentDir()});
    engine::LogCapture log;
    engine::GameObject* source = world.assets().Template("Clock");
    ASSERT_NE(source, nullptr);
    engine::GameObject* clock = world.Instantiate(*source);
    // Only hands under this copy's root count, so another object with the same name cannot answer
    // for them. If none is found, the zero vector fails the checks below.
    const auto pointing = [&](const char* hand) {
      for (engine::GameObject* o : world.AllObjects()) {
        if (o->name == hand && &o->transform().root() == &clock->transform()) return o->transform().up();
      }
      return Vector3{0, 0, 0};
    };
    tumbo_test::ExpectNear(pointing("Minute Hand"), {1, 0, 0}, "the minute hand at 3");
    tumbo_test::ExpectNear(pointing("Second Hand"), {0, -1, 0}, "the second hand at 6");
    // With x before y, atan2 measures clockwise from +y, as a clock face does. At 12:15 the hour
    // hand has moved 15 * 0.5 = 7.5 degrees.
    const float hour = glm::degrees(std::atan2(pointing("Hour Hand").x, pointing("Hour Hand").y));
    EXPECT_NEAR(hour, 7.5f, 0.01f) << "a quarter of the way from 12 to 1";
    EXPECT_FALSE(log.ContainsError("")) << log.Text();
  }
  Clock::SetTimeSource(nullptr);
}

TEST_F(Props, TheGuideTurnsGreenWhileAGuidePassesAndFiresOncePerVisit) {
  LoadWith(
      Item("Guide", "[0, 5, 10]",
           R"({"type": "MeshFilter", "sharedMesh": "meshes/Cube"}, {"type": "MeshRenderer"},
                   {"type": "Oskavel.TumboKruffel.ChangeColor",
                    "onRightOrientation": [)" +
               tumbo_test::SelectorTo("right") + R"(], "onWrongOrientation": [)" +
               tumbo_test::SelectorTo("wrong") + "]}") +
      R"(, {"name": "Marker", "id": "marker", "tag": "funnelGuide", "components": [{"type": "BoxCollider"}]},
              {"name": "Other", "id": "other", "components": [{"type": "BoxCollider"}]})");
  Step();
  auto& guide = Get<ChangeColor>("Guide");
  const engine::Color start = guide.initC;
  auto& marker = Get<engine::BoxCollider>("Marker");
  auto& other = Get<engine::BoxCollider>("Other");
  const auto colour = [&] { return Object("Guide").GetComponent<engine::Renderer>()->material()->color(); };

  // A collider without the funnelGuide tag must fire nothing.
  guide.OnTriggerEnter(other);
  EXPECT_TRUE(recorder->played.empty());
  // Entering and leaving are each reported twice, as for a guide with several colliders, yet each
  // event may be recorded once.
  guide.OnTriggerEnter(marker);
  guide.OnTriggerEnter(marker);
  EXPECT_EQ(colour(), engine::Color(0, 1, 0, 1));
  guide.OnTriggerExit(marker);
  guide.OnTriggerExit(marker);
  EXPECT_EQ(colour(), start);
  EXPECT_EQ(recorder->played, (std::vector<std::string>{"right", "wrong"}));
}

TEST_F(Props, ForcedRotationKeepsThePastrysVelocity) {
  LoadWith(Item("Turn", "[-8, 3, 10]",
                R"({"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 3]},
                   {"type": "ForceBaseRotation_Area", "orientationToApply": [0, 0, 45]})"));
  body->useGravity = false;
  Place({-11, 3, kZ});
  body->SetVelocity({4, 0.5f, 0});
  // At speed 4 the pastry covers 2.4 units and gets to about x = -8.6, inside the area that starts
  // at x = -9. Gravity is off, so a change in velocity could only come from the turn.
  Run(0.6f);
  EXPECT_LT(Between(pastry->transform().rotation(), engine::Euler(Vector3{0, 0, 45})), 0.5f);
  tumbo_test::ExpectNear(body->velocity(), Vector3(4, 0.5f, 0), "the same speed and direction");
}

TEST_F(Props, SurfacesAndCollidersSwitchOnlyForIndicesAndFlagsTheyKnow) {
  LoadWith(Item("Switch", "[0, 5, 10]",
                R"({"type": "BoxCollider", "id": "box"}, {"type": "SphereCollider", "id": "ball"},
                   {"type": "ForcePhysicMaterial", "ontoApply": "Switch#box",
                    "materials": [{"bounciness": 0.25}, {"bounciness": 0.75}]},
                   {"type": "ObjectActivation", "Col": ["Switch#box", null, "Switch#ball"]})"));
  auto& surfaces = Get<ForcePhysicMaterial>("Switch");
  auto& box = Get<engine::BoxCollider>("Switch");
  auto& ball = Get<engine::SphereCollider>("Switch");
  struct Material {
    int index;
    float bounciness;
  };
  // The order matters, because each unknown index must keep the surface set before it: 2 and -1
  // are tried while 0.75 is in place, and 0 then shows that switching still works.
  for (const Material& m :
       {Material{1, 0.75f}, Material{2, 0.75f}, Material{-1, 0.75f}, Material{0, 0.25f}}) {
    surfaces.SwitchMaterial(m.index);
    EXPECT_FLOAT_EQ(box.material.bounciness, m.bounciness) << m.index;
  }
  struct Flag {
    int b;
    bool enabled;
  };
  auto& colliders = Get<ObjectActivation>("Switch");
  // Each unknown flag follows a known one and must leave its state alone: 2 after off, -1 after
  // on. The null entry between the two colliders must not keep the second from being switched.
  for (const Flag& f : {Flag{0, false}, Flag{2, false}, Flag{1, true}, Flag{-1, true}}) {
    colliders.ColEnable(f.b);
    EXPECT_EQ(box.enabled(), f.enabled) << f.b;
    EXPECT_EQ(ball.enabled(), f.enabled) << f.b;
  }
}

TEST_F(Props, RotatorsTurnByStepOrFrameTime) {
  LoadWith(Item("Spinner", "[0, 5, 10]", R"({"type": "ObjectRotation", "speed": 5, "Axis": [0, 0, 2]})") +
           Item("Sun", "[4, 5, 10]", R"({"type": "planet_rotation", "degreeValue": 10})",
                R"(, "children": [{"name": "Planet", "id": "Planet", "position": [2, 0, 0],
                                   "components": [{"type": "planet_rotation", "degreeValue": 90}]}])"));
  const Vector3 sun = Object("Sun").transform().position();
  const Vector3 from = Object("Planet").transform().position() - sun;
  const engine::Quaternion spun = Object("Spinner").transform().rotation();
  Step(50, 0.02f);  // 1 s: 50 physics steps
  // Speed 5 times an axis of length 2 turns 10 degrees in one second. A step of 0.02 s turns 0.2
  // degrees, so the tolerance forgives one step too many or too few.
  EXPECT_LT(Between(Object("Spinner").transform().rotation(), spun * engine::Euler(Vector3{0, 0, 10})), 0.25f)
      << "within one step";
  tumbo_test::ExpectNear(Object("Sun").transform().position(), sun, "a root stays", 1e-5f);
  const Vector3 planet = Object("Planet").transform().position() - sun;
  EXPECT_NEAR(glm::length(planet), 2, 1e-3f);
  // Both vectors have length 2, so dividing by 4 gives the cosine of the angle between them. One
  // second at 90 degrees per second is a quarter turn.
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(planet, from) / 4)), 90, 0.1f);
  EXPECT_NEAR(planet.y, 0, 1e-3f) << "about the parent's up direction";
}

TEST_F(Props, EggOffsetMovesItsOwnMaterialsTexture) {
  LoadWith(Item("Egg", "[0, 5, 10]",
                R"({"type": "MeshFilter", "sharedMesh": "meshes/Cube"}, {"type": "MeshRenderer"},
                   {"type": "EggOffSet", "Xoffset": 0.5, "Yoffset": 0.25})"));
  Step();
  auto* renderer = Object("Egg").GetComponent<engine::Renderer>();
  // The offset is read from the renderer's own material, not from the shared one.
  const engine::Vector2 offset = renderer->material()->GetTextureOffset("_MainTex");
  EXPECT_FLOAT_EQ(offset.x, 0.5f);
  EXPECT_FLOAT_EQ(offset.y, 0.25f);
}

}  // namespace
