// The world's per-frame walk and scene loading, each against a baseline.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"

namespace {

// Holds two independent comparisons over 10,000 spinners. The first sets a world frame that
// updates them against a plain loop of virtual Update calls; the second sets loading a scene from
// JSON text against only parsing that text. Spinner does one addition per update, so the cost
// around the call dominates.
class Spinner : public engine::Component {
 public:
  float angle = 0;
  float speed = 1;
  // Ties the "speed" key that BigScene writes to the field; angle is not described and starts at
  // 0.
  static void Describe(engine::Fields<Spinner>& f) { f.Add("speed", &Spinner::speed); }
  void Update() override { angle += speed; }
};
TUMBO_COMPONENT(Spinner, "Bench.Spinner");

constexpr int kComponents = 10000;

void BM_FrameUpdate(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kComponents; ++i) world.CreateGameObject("S")->AddComponent<Spinner>();
  world.Frame(0.001f);  // starts
  for (auto _ : state) world.Frame(0.001f);
}
BENCHMARK(BM_FrameUpdate);

// The same objects and the same virtual call, in a plain loop.
void BM_VirtualLoop(benchmark::State& state) {
  engine::World world;
  std::vector<engine::Component*> all;
  for (int i = 0; i < kComponents; ++i) all.push_back(world.CreateGameObject("S")->AddComponent<Spinner>());
  for (auto _ : state) {
    for (engine::Component* c : all) c->Update();
    // Makes the compiler treat the written angles as observed, so the updates cannot be optimised
    // away.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_VirtualLoop);

std::string BigScene() {
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < kComponents; ++i) {
    // The brace depth matters: a list made up only of pairs that start with a string becomes an
    // object, so the extra pair of braces around the component makes "components" an array of one
    // object, while position becomes a plain array of numbers.
    objects.push_back({{"name", "Object " + std::to_string(i)},
                       {"id", "o" + std::to_string(i)},
                       {"position", {i, 0, 0}},
                       {"components", {{{"type", "Spinner"}, {"speed", 2}}}}});
  }
  return nlohmann::json{{"objects", objects}}.dump();
}

void BM_LoadScene(benchmark::State& state) {
  const std::string text = BigScene();
  for (auto _ : state) {
    // Making and tearing down the world is not part of loading.
    state.PauseTiming();
    // A fresh world each time, so objects from earlier loads do not add up.
    auto world = std::make_unique<engine::World>();
    const int scene = world->scenes().EnsureActiveScene().handle;
    state.ResumeTiming();
    auto roots = engine::LoadSceneText(*world, text, "big.json", scene);
    benchmark::DoNotOptimize(roots.data());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

void BM_ParseJson(benchmark::State& state) {
  const std::string text = BigScene();
  for (auto _ : state) {
    // Declared inside the loop, so freeing the parsed document is timed as well.
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

}  // namespace

TUMBO_RATIO(frame_update_10k, "BM_FrameUpdate", "BM_VirtualLoop", "<=", 1.5);
TUMBO_RATIO(scene_load_10k, "BM_LoadScene", "BM_ParseJson", "<=", 4.0);
