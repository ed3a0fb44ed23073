// Replaying a 10,000-frame input recording headless without pictures against
// playing the same 10,000 frames with no input.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/app/source_tree.hpp"
#include "engine/input/input_recording.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kFrames = 10'000;

/// A tap every 20 frames, down and up three frames later, a few pixels apart,
/// and a short drag every 200 frames: 10,000 frames of recorded input on a
/// 1280 x 720 screen. The points are near the bottom-left corner, which
/// nothing of the level takes, so both sides play the same game (the replay
/// benchmark checks the world hashes).
const engine::InputRecording& Recording() {
  static const engine::InputRecording recording = [] {
    engine::InputRecording r;
    r.SetScreen(engine::Vector2Int{1280, 720});
    for (int frame = 0; frame + 3 < kFrames; frame += 20) {
      const engine::Vector2 at{20.0f + static_cast<float>(frame % 200) / 10.0f, 20};
      r.Add(frame, engine::InputEvent::TouchDown(frame, at));
      if (frame % 200 == 0)
        r.Add(frame + 1, engine::InputEvent::TouchMove(frame, at + engine::Vector2{5, 0}));
      r.Add(frame + 3, engine::InputEvent::TouchUp(frame));
    }
    r.Add(kFrames - 1, engine::InputEvent::KeyUp(engine::KeyCode::Space));  // spans every frame
    return r;
  }();
  return recording;
}

struct Played {
  double seconds = 0;
  uint64_t hash = 0;
};

/// 10,000 frames of a freshly loaded Level1 (the load untimed), replaying the
/// recording or with no input source at all: their time and the world hash.
Played Play(bool replay) {
  engine::Screen::SetSize(1280, 720);
  engine::World world({.contentRoot = engine::DemoContentDir()});
  if (replay) {
    world.GetSystem<engine::InputSystem>()->SetSource(
        std::make_unique<engine::RecordingInputSource>(Recording()));
  }
  world.scenes().LoadSceneNow("Level1");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) world.Frame(1.0f / 60.0f);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {took.count(), engine::WorldHash(world)};
}

// Both sides load Level1 (untimed) and time its 10,000 frames, headless with
// no display: physics, every component, the touch manager. The replay side
// also polls the recording each frame and the input system and the touch
// manager take its taps; the idle side has no input source.
void BM_Replay10000Frames(benchmark::State& state) {
  uint64_t hash = 0;
  for (auto _ : state) {
    const Played played = Play(true);
    state.SetIterationTime(played.seconds);
    hash = played.hash;
  }
  // Taps that reach the game would make the two sides play different games.
  if (hash != Play(false).hash) state.SkipWithError("the recorded taps changed the game; move them");
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_Idle10000Frames(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Play(false).seconds);
  state.SetItemsProcessed(state.iterations() * kFrames);
}

BENCHMARK(BM_Replay10000Frames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Idle10000Frames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

TUMBO_RATIO(recording_replay_10000_over_idle, "BM_Replay10000Frames/manual_time",
            "BM_Idle10000Frames/manual_time", "<=", 1.1);
