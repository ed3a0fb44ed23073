// A scene change behind the curtain against loading the same scene directly,
// on a level of 10,000 objects (each a box with a mesh, a renderer and a
// collider) that ends with the demo curtain, as the game's scenes do.
//
// Curtain side: from the level, the curtain (minimum delay 0) is asked for
// the level again, and frames of 1/60 s run until it announces "Open": it
// closes, loads the scene asynchronously (the old objects go, the new ones
// are built and wake), opens. Its own animation time is then taken off: the
// frames of a curtain-only change (`InOutTransition`, nothing loaded) on the
// same level, so what is left is the load behind the curtain and what the
// curtain adds to it.
// Baseline: from the level, the same scene file loaded at once
// (`LoadSceneNow`), then three frames, in which the new objects start and
// their colliders enter the physics world, as they do behind the curtain.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/source_tree.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"
#include "toolkit/flow/transition.hpp"

namespace {

constexpr int kObjects = 10000;
constexpr float kFrame = 1.0f / 60.0f;
/// Frames after a direct load: the new objects start, and the physics steps
/// twice with their colliders (1/50 s steps), as happens behind the curtain
/// before it opens.
constexpr int kSettleFrames = 3;

using Clock = std::chrono::steady_clock;
using Oskavel::Tools::Transition;
using Oskavel::Tools::TransitionEvent;
using Oskavel::Tools::TransitionState;

/// A content folder with the level "Big" and the demo content's templates,
/// resources, clips, materials and shaders (for the curtain), made once and
/// removed at exit.
struct ContentDir {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tumbo-transition-bench-" + std::to_string(getpid()));
  ContentDir() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    for (const char* folder : {"templates", "resources", "clips", "materials", "shaders"}) {
      std::filesystem::create_directory_symlink(engine::DemoContentDir() / folder, dir / folder);
    }
    std::ofstream(dir / "build.json") << R"({"scenes": ["Big"]})";
    std::ofstream scene(dir / "scenes" / "Big.json");
    scene << R"({"objects": [)";
    for (int i = 0; i < kObjects; ++i) {
      scene
          << R"({"name": "Block", "position": [)" << (i % 100) * 1.5 << ", " << (i / 100) * 1.5
          << R"(, 0], "components": [{"type": "MeshFilter", "sharedMesh": "meshes/Cube"},)"
          << R"( {"type": "MeshRenderer", "sharedMaterials": ["materials/Ground"]}, {"type": "BoxCollider"}]},)";
    }
    scene << R"({"template": "Curtain", "name": "Curtain"}]})";
  }
  ~ContentDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const std::filesystem::path& Content() {
  static const ContentDir content;
  return content.dir;
}

/// A world showing the level, its curtain started.
struct Level {
  std::unique_ptr<engine::World> world;
  Transition* curtain = nullptr;
  bool opened = false;

  Level() {
    world = std::make_unique<engine::World>(engine::WorldSettings{.contentRoot = Content()});
    world->scenes().LoadSceneNow("Big");
    world->Frame(kFrame);
    curtain = Transition::Instance();
    curtain->delay = 0;
    curtain->AddHandler([this](Transition&, const TransitionEvent& e) {
      if (e.state == TransitionState::Open) opened = true;
    });
  }
  /// Seconds of frames from `request` until the curtain announces "Open".
  template <class Request>
  double UntilOpen(Request request) {
    opened = false;
    const Clock::time_point start = Clock::now();
    request();
    for (int i = 0; i < 1000 && !opened; ++i) world->Frame(kFrame);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
};

void BM_CurtainChange(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    const double change = level.UntilOpen([&] { level.curtain->LoadSceneByName_Transition("Big", {}, 0); });
    const double animation = level.UntilOpen([&] { level.curtain->InOutTransition({}, 0.0f, {}); });
    state.SetIterationTime(std::max(change - animation, 1e-9));
  }
  if (!level.opened) state.SkipWithError("the curtain never opened");
}

void BM_DirectLoad(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    level.world->scenes().LoadSceneNow("Big");
    for (int i = 0; i < kSettleFrames; ++i) level.world->Frame(kFrame);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

}  // namespace

BENCHMARK(BM_CurtainChange)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
TUMBO_RATIO(curtain_change_10000, "BM_CurtainChange/manual_time", "BM_DirectLoad/manual_time", "<=", 1.5);
