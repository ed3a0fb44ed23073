// Animated objects stepped by their animators against a plain loop writing
// the same poses.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kObjects = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// A looping 2 s clip of three transform curves: height, tilt and width.
constexpr const char* kClip = R"({"length": 2, "loop": true, "curves": [
  {"property": "localPosition.y", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1},
                                                     {"time": 2, "value": 0}]}},
  {"property": "localEulerAngles.z", "curve": {"keys": [{"time": 0, "value": -20, "outTangent": 40},
                                                        {"time": 2, "value": 20, "inTangent": 40}]}},
  {"property": "localScale.x", "curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 1.5},
                                                  {"time": 2, "value": 1}]}}]})";
constexpr const char* kController = R"({"type": "AnimatorController", "layers": [{"name": "Base Layer",
  "states": [{"name": "Sway", "motion": "asset:clips/Sway"}]}]})";

std::filesystem::path Content() {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "tumbo_animation_bench";
  std::filesystem::create_directories(root / "clips");
  std::filesystem::create_directories(root / "resources");
  std::ofstream(root / "clips" / "Sway.json") << kClip;
  std::ofstream(root / "resources" / "Sway.json") << kController;
  return root;
}

/// 1,000 objects, each with an animator playing the clip; both benchmarks
/// step these same objects (made once, kept to the end of the program).
struct Animated {
  engine::World world{{.contentRoot = Content()}};
  std::vector<engine::Transform*> transforms;
  const engine::AnimationClip* clip = nullptr;
  Animated() {
    auto* controller = engine::Resources::Load<engine::AnimatorController>("Sway");
    clip = dynamic_cast<const engine::AnimationClip*>(world.assets().Find("clips/Sway"));
    for (int i = 0; i < kObjects; ++i) {
      engine::GameObject* o = world.CreateGameObject("Swayer");
      o->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      o->SetActive(false);
      o->AddComponent<engine::Animator>()->controller = controller;
      o->SetActive(true);
      transforms.push_back(&o->transform());
    }
    world.Frame(kFrame);
  }
  static Animated& Get() {
    static Animated& animated = *new Animated;
    return animated;
  }
};

// One world frame: the animators step their state machines, sample the three
// curves and write position, rotation and scale.
void BM_AnimatorsFrame(benchmark::State& state) {
  Animated& a = Animated::Get();
  for (auto _ : state) a.world.Frame(kFrame);
  benchmark::DoNotOptimize(a.transforms.front()->localPosition());
}

// A plain loop: per object its own clip time, the same three curves
// evaluated, the other components kept from the resting pose, and the same
// three setters called on the transforms directly.
void BM_PlainCurveLoop(benchmark::State& state) {
  Animated& a = Animated::Get();
  const engine::AnimationCurve& height = a.clip->curves[0].curve;
  const engine::AnimationCurve& tilt = a.clip->curves[1].curve;
  const engine::AnimationCurve& width = a.clip->curves[2].curve;
  std::vector<float> times(a.transforms.size(), 0.0f);
  std::vector<engine::Vector3> rest;
  for (engine::Transform* t : a.transforms) rest.push_back(t->localPosition());
  for (auto _ : state) {
    for (size_t i = 0; i < a.transforms.size(); ++i) {
      engine::Transform* t = a.transforms[i];
      times[i] += kFrame;
      const float clipTime = engine::Repeat(times[i], a.clip->length);
      t->SetLocalPosition({rest[i].x, height.Evaluate(clipTime), rest[i].z});
      t->SetLocalRotation(engine::Euler(engine::Vector3{0, 0, tilt.Evaluate(clipTime)}));
      t->SetLocalScale({width.Evaluate(clipTime), 1, 1});
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(a.transforms.front()->localPosition());
}

}  // namespace

BENCHMARK(BM_AnimatorsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCurveLoop)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(animated_objects_1000, "BM_AnimatorsFrame", "BM_PlainCurveLoop", "<=", 1.5);
