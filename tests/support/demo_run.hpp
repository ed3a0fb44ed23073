#pragma once
/// A world on the demo content replaying one of its recordings, the way
/// `tumbo` plays it: the scene loaded at once, the recording's events from
/// frame 0, the screen at the recordings' 1280 x 720 (back to the default
/// 800 x 600 when the run ends, also when a test returns early).

#include <memory>
#include <string>

#include "engine/app/source_tree.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"

namespace tumbo_test {

class DemoRun {
 public:
  /// Plays `recording` (a file name under content/recordings/) on `scene`.
  DemoRun(const std::string& scene, const std::string& recording) {
    engine::Screen::SetSize(1280, 720);
    const std::filesystem::path content = engine::DemoContentDir();
    _world = std::make_unique<engine::World>(engine::WorldSettings{.contentRoot = content});
    _world->GetSystem<engine::InputSystem>()->SetSource(
        std::make_unique<engine::RecordingInputSource>(content / "recordings" / recording));
    _world->scenes().LoadSceneNow(scene);
  }
  ~DemoRun() {
    _world.reset();
    engine::Screen::SetSize(800, 600);
  }
  DemoRun(const DemoRun&) = delete;
  DemoRun& operator=(const DemoRun&) = delete;

  [[nodiscard]] engine::World& world() { return *_world; }
  /// Plays `frames` frames of 1/60 s.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) _world->Frame(1.0f / 60.0f);
  }

 private:
  std::unique_ptr<engine::World> _world;
};

/// The world hash after `frames` frames of `recording` on `scene`.
inline uint64_t ReplayHash(const std::string& scene, const std::string& recording, int frames) {
  DemoRun run(scene, recording);
  run.Step(frames);
  return engine::WorldHash(run.world());
}

}  // namespace tumbo_test
