// The Playback demo scene played from its input recording: a push button
// plays a beep on a named speaker (the second press cuts the first), and
// taps play a whoosh, a ping-pong clip that slides a platform and sparks
// that follow a falling ball.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/source_tree.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/playback/global_sound_emmiter.hpp"
#include "toolkit/playback/pooled_fx_manager.hpp"

namespace {

// Runs a world on recorded input for 240 frames of 1/60 s, four seconds in all, with audio opened
// in loopback so that the rendered samples can be inspected. The loop checks the speaker, the pool
// and the sparks at one fixed frame and gathers the platform's range from later ones; the log
// counts and the samples are judged once it ends. Screen size, audio and input source are set
// before the scene loads.
std::filesystem::path Source() { return engine::SourceDir(); }

TEST(PlaybackScene, TapsPlaySoundsClipsAndEffects) {
  engine::LogCapture log;
  engine::Screen::SetSize(1280, 720);  // the recording's screen
  engine::World world({.contentRoot = Source() / "content"});
  auto* audio = world.GetSystem<engine::AudioSystem>();
  ASSERT_TRUE(audio->Open(engine::AudioOutput::Loopback));
  world.GetSystem<engine::InputSystem>()->SetSource(
      std::make_unique<engine::RecordingInputSource>(Source() / "content/recordings/playback_taps.json"));
  world.scenes().LoadSceneNow("Playback");
  engine::GameObject* platform = engine::GameObject::Find("Platform");
  engine::GameObject* ball = engine::GameObject::Find("Ball");
  ASSERT_TRUE(platform && ball);

  // Both start beyond any real position, so the first sample replaces them.
  float low = 1e9f;
  float high = -1e9f;
  for (int frame = 0; frame < 240; ++frame) {
    world.Frame(1.0f / 60.0f);
    // Tested after the step, so 21 frames have run by now.
    if (frame == 20) {
      auto* emitter = Oskavel::Tools::GlobalSoundEmmiter::Instance();
      ASSERT_NE(emitter->_speakers["door"], nullptr) << "the second beep plays on the speaker";
      EXPECT_EQ(emitter->_pool["AudioPool"].size(), 1u) << "the cut beep's source is back";
      auto* fx = Oskavel::Tools::PooledFxManager::Instance();
      const auto systems = fx->gameObject().GetComponentsInChildren<engine::ParticleSystem>();
      ASSERT_FALSE(systems.empty());
      EXPECT_NEAR(systems.front()->transform().position().y, ball->transform().position().y + 0.5f, 1e-4f)
          << "the sparks follow the ball";
    }
    if (frame > 30) {
      low = std::min(low, platform->transform().position().x);
      high = std::max(high, platform->transform().position().x);
    }
  }
  EXPECT_NEAR(low, -1, 0.05f);
  EXPECT_NEAR(high, 2, 0.05f);
  EXPECT_EQ(log.Count("Press PushButton"), 2);
  EXPECT_EQ(log.Count("Sound beep on AudioPool"), 2);
  EXPECT_EQ(log.Count("Sound whoosh on AudioPool"), 2);
  // Three turns have two full slides between them, so the clip went back as well as forth.
  EXPECT_GE(log.Count("Platform turns at"), 3);
  const auto& out = audio->rendered();
  EXPECT_TRUE(std::ranges::any_of(out, [](float s) { return std::abs(s) > 0.01f; })) << "something was heard";
  for (const engine::LogLine& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  // The screen size is static and outlives the world, so the next test in this process would
  // otherwise inherit 1280 by 720.
  engine::Screen::SetSize(800, 600);
}

}  // namespace
