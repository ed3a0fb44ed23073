// Live minified clips on the runner against evaluating and applying the same
// curves in a plain loop.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/scene/asset_store.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"
#include "toolkit/playback/animation_minified_controller.hpp"

namespace {

using namespace Oskavel::Tools;

constexpr int kClips = 1000;

/// One clip and the boxes it moves; both benchmarks move these same boxes
/// (made once and kept to the end of the program).
struct ClipBench {
  engine::World world{{.contentRoot = std::filesystem::temp_directory_path()}};
  AnimationClipMinified* clip = nullptr;
  std::vector<engine::Transform*> targets;
  ClipBench() {
    auto made = engine::ScriptableObject::CreateInstance<AnimationClipMinified>();
    clip = made.get();
    world.assets().Keep(std::move(made));
    clip->loop = AnimationClipMinified::ELoop::PingPong;
    clip->space = AnimationClipMinified::ESpace::Relatif_Local;
    clip->position.isUse = true;
    for (int i = 0; i < kClips; ++i) targets.push_back(&world.CreateGameObject("Box")->transform());
    world.Frame(0.016f);
  }
  static ClipBench& Get() {
    static ClipBench& bench = *new ClipBench;
    return bench;
  }
};

void BM_MinifiedClipsOnRunner(benchmark::State& state) {
  ClipBench& b = ClipBench::Get();
  std::vector<std::shared_ptr<AnimationMinifiedPlayer>> players;
  for (engine::Transform* t : b.targets) {
    AnimationMinifiedContainer c;
    c.clip = b.clip;
    c.target = t;
    players.push_back(c.Play(*t));
  }
  b.world.Frame(0.016f);
  for (auto _ : state) b.world.Frame(0.016f);
  // The players end at the next step, leaving the boxes to the plain loop.
  for (const auto& p : players) p->Abort();
  b.world.Frame(0.016f);
}

void BM_MinifiedCurvesPlainLoop(benchmark::State& state) {
  ClipBench& b = ClipBench::Get();
  std::vector<float> progress(b.targets.size(), 0);
  std::vector<engine::Vector3> start(b.targets.size(), engine::Vector3{0, 0, 0});
  for (auto _ : state) {
    b.world.Frame(0.016f);
    for (size_t i = 0; i < b.targets.size(); ++i) {
      progress[i] = std::fmod(progress[i] + 0.016f, b.clip->duration);
      b.targets[i]->SetLocalPosition(start[i] +
                                     b.clip->position.curve.Evaluate(progress[i] / b.clip->duration));
    }
  }
}

}  // namespace

BENCHMARK(BM_MinifiedClipsOnRunner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinifiedCurvesPlainLoop)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(minified_clips, "BM_MinifiedClipsOnRunner", "BM_MinifiedCurvesPlainLoop", "<=", 1.5);
