// The same content, seed and input recording give the same run, bit for bit,
// and the world hash sees every difference that matters.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/app/source_tree.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/random_touch_input_source.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world_hash.hpp"
#include "support/world_fixture.hpp"

namespace {

/// Kicks its body sideways by the mouse's x on each click, and by a random
/// amount drawn from the seeded generator.
class Kicker : public engine::Component {
 public:
  // Velocity per pixel of mouse x. At x = 130 it gives 1.3, to which Update adds a random part
  // from -1 to 1.
  float strength = 0.01f;
  static void Describe(engine::Fields<Kicker>& f) { f.Add("strength", &Kicker::strength); }
  void Update() override {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // The result is used without a check, so a Kicker needs a Rigidbody on its own object. The
    // scene text below gives each ball one.
    auto* body = GetComponent<engine::Rigidbody>();
    // Draws from the generator only on a click, so the number of draws, and with it the later
    // values, depends on the input.
    const float x = engine::Input::mousePosition().x * strength + engine::Random::Range(-1.0f, 1.0f);
    body->AddForce({x, 3, 0}, engine::ForceMode::VelocityChange);
  }
};
// Registration is what lets the scene text create this type by name; there it is written without
// the prefix, as "Kicker".
TUMBO_COMPONENT(Kicker, "Tests.Kicker");

/// Game state that only the hook shows.
class Counter : public engine::Component {
 public:
  int count = 0;
  // The count is not among any described fields, so this override is what brings it into the world
  // hash.
  void HashState(engine::StateHasher& hash) const override { hash.Add(count); }
};
TUMBO_COMPONENT(Counter, "Tests.Counter");

class Determinism : public tumbo_test::WorldTest {
 protected:
  // Plays the recording from a fresh world and returns the hash after 240 frames. The input source
  // is set before the scene loads and before the first frame, so no frame runs on other input.
  uint64_t Play(const engine::InputRecording& recording) {
    Restart();
    world().GetSystem<engine::InputSystem>()->SetSource(
        std::make_unique<engine::RecordingInputSource>(recording));
    world().scenes().LoadSceneNow("Balls");
    Step(240);
    return engine::WorldHash(world());
  }
};

TEST_F(Determinism, ARecordingReplayedTwiceGivesTheSameWorld) {
  std::string balls;
  // Ball i sits at x = 0.7 * i - 2 and y = 1 + 0.6 * i, a slanting row above the ground. Ball 5
  // therefore starts at (1.5, 4).
  for (int i = 0; i < 6; ++i) {
    if (i) balls += ",";
    balls += R"({"name": "Ball )" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 0.7 - 2) +
             R"(, )" + std::to_string(1 + i * 0.6) + R"(, 0],
      "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}, {"type": "Kicker"}]})";
  }
  content.Write("scenes/Balls.json", R"({"objects": [
    {"name": "Ground", "scale": [20, 1, 4], "position": [0, -0.5, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Wall", "position": [3, 1, 0], "rotation": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [0.2, 3, 4]}]},
    )" + balls + "]}");
  engine::InputRecording recording;
  // Frames 40 and 41 overlap: the second press comes before the first release at 42. Their events
  // are also added out of frame order, 42 before 41.
  for (const int frame : {10, 40, 41, 90, 150}) {
    // The mouse x differs from click to click, from 130 at frame 10 to 550 at frame 150, so the
    // kicks differ in strength.
    recording.Add(frame, engine::InputEvent::MouseMove({100.0f + frame * 3, 200}));
    recording.Add(frame, engine::InputEvent::MouseDown(0));
    recording.Add(frame + 2, engine::InputEvent::MouseUp(0));
  }
  const uint64_t first = Play(recording);
  const uint64_t second = Play(recording);
  std::printf("world hash after 240 frames: %016llx\n", static_cast<unsigned long long>(first));
  EXPECT_EQ(first, second);
  // The input matters: without it the run differs.
  EXPECT_NE(Play(engine::InputRecording{}), first);
  // The bodies moved from where the file put them.
  EXPECT_GT(std::fabs(engine::GameObject::Find("Ball 5")->transform().position().y - 4.0f), 0.5f);
}

// Runs a scene from the source tree's content in a World of its own, which ends with the call, so
// two calls share only what lives outside a World. The fixed step of 1/60 s keeps real time out of
// the result.
uint64_t PlayDemo(const std::string& scene, std::unique_ptr<engine::InputSource> source, int frames) {
  // Static state, so it is set on each call, before the world is built.
  engine::Screen::SetSize(1280, 720);  // the recording's screen
  engine::World world({.contentRoot = engine::SourceDir() / "content"});
  world.GetSystem<engine::InputSystem>()->SetSource(std::move(source));
  world.scenes().LoadSceneNow(scene);
  for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
  return engine::WorldHash(world);
}

uint64_t PlayRoadTap() {
  return PlayDemo("Road",
                  std::make_unique<engine::RecordingInputSource>(engine::SourceDir() /
                                                                 "content/recordings/road_tap.json"),
                  180);
}

uint64_t PlayRandomTouches(uint64_t seed) {
  // The touch area equals the screen size that PlayDemo sets. 600 frames are 10 seconds of play.
  return PlayDemo("Playback",
                  std::make_unique<engine::RandomTouchInputSource>(seed, engine::Vector2Int{1280, 720}), 600);
}

TEST(DemoDeterminism, TheRoadTapReplayedTwiceInOneProcessGivesTheSameHash) {
  engine::LogCapture log;
  const uint64_t first = PlayRoadTap();
  // State left over from the first run in this process would show up here as a different hash.
  EXPECT_EQ(PlayRoadTap(), first);
  // Equal hashes alone could also come from runs in which the tap hit nothing, so the log must
  // show that the button was pressed.
  EXPECT_TRUE(log.Contains("Press PushButton")) << log.Text();
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST(DemoDeterminism, RandomTouchesFromOneSeedGiveOneHash) {
  engine::LogCapture log;
  const uint64_t first = PlayRandomTouches(5);
  EXPECT_EQ(PlayRandomTouches(5), first);
  EXPECT_TRUE(log.Contains("Tap Tapper")) << "the touches reach the game";
  // Another seed must lead elsewhere, which shows that the touches affect the hashed state.
  EXPECT_NE(PlayRandomTouches(6), first);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(Determinism, EachSmallDifferenceChangesTheHash) {
  struct Case {
    const char* name;
    // Each change touches one property of the falling body or of the marker object. It runs
    // without a Step() afterwards, so nothing else can move the hash.
    std::function<void(engine::Rigidbody&, engine::GameObject& marker)> change;
  };
  const Case cases[] = {
      {"velocity",
       [](engine::Rigidbody& b, engine::GameObject&) {
         // A thousandth of a unit per second: small, but it must still reach the hash.
         b.SetVelocity(b.velocity() + engine::Vector3{0, 0, 1e-3f});
       }},
      {"angular velocity",
       [](engine::Rigidbody& b, engine::GameObject&) {
         b.SetAngularVelocity(b.angularVelocity() + engine::Vector3{1e-3f, 0, 0});
       }},
      {"rotation",
       [](engine::Rigidbody& b, engine::GameObject&) {
         b.SetRotation(b.rotation() * engine::Euler({0, 0.01f, 0}));
       }},
      {"active flag", [](engine::Rigidbody&, engine::GameObject& marker) { marker.SetActive(false); }},
      {"component state",
       [](engine::Rigidbody&, engine::GameObject& marker) { ++marker.GetComponent<Counter>()->count; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new world, so an earlier change cannot carry over.
    Restart();
    engine::GameObject* ground = world().CreateGameObject("Ground");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, two units below the
    // ball's starting centre.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {20, 1, 20};
    engine::GameObject* ball = world().CreateGameObject("Ball");
    ball->transform().SetPosition({0, 2, 0});
    ball->AddComponent<engine::SphereCollider>();
    auto* body = ball->AddComponent<engine::Rigidbody>();
    engine::GameObject* marker = world().CreateGameObject("Marker");
    marker->AddComponent<Counter>();
    Step(20);  // the ball is falling
    const uint64_t before = engine::WorldHash(world());
    EXPECT_EQ(engine::WorldHash(world()), before) << "hashing changes nothing";
    c.change(*body, *marker);
    EXPECT_NE(engine::WorldHash(world()), before);
  }
}

}  // namespace
