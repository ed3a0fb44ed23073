// The same content, seed and input recording give the same run, bit for bit.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/input/input.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world_hash.hpp"
#include "support/world_fixture.hpp"

namespace {

/// Kicks its body sideways by the mouse's x on each click, and by a random
/// amount drawn from the seeded generator.
class Kicker : public engine::Component {
 public:
  float strength = 0.01f;
  static void Describe(engine::Fields<Kicker>& f) { f.Add("strength", &Kicker::strength); }
  void Update() override {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    auto* body = GetComponent<engine::Rigidbody>();
    const float x = engine::Input::mousePosition().x * strength + engine::Random::Range(-1.0f, 1.0f);
    body->AddForce({x, 3, 0}, engine::ForceMode::VelocityChange);
  }
};
TUMBO_COMPONENT(Kicker, "Tests.Kicker");

class Determinism : public tumbo_test::WorldTest {
 protected:
  uint64_t Play(const engine::InputRecording& recording) {
    Restart();
    world().GetSystem<engine::InputSystem>()->SetSource(std::make_unique<engine::RecordingInputSource>(recording));
    world().scenes().LoadSceneNow("Balls");
    Step(240);
    return engine::WorldHash(world());
  }
};

TEST_F(Determinism, ARecordingReplayedTwiceGivesTheSameWorld) {
  std::string balls;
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
  for (const int frame : {10, 40, 41, 90, 150}) {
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

}  // namespace
