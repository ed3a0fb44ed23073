// A button click dispatched to 100 persistent listeners read from a scene
// file, against calling the same 100 operations on the same 100 components
// directly.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/selectable.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kListeners = 100;

class Counter : public engine::Component {
 public:
  int count = 0;
  // Out of line on both sides: a listener's call and the direct call are
  // the same call of the same function.
  [[gnu::noinline]] void Bump() { benchmark::DoNotOptimize(++count); }
  static void Describe(engine::Fields<Counter>& f) { f.Operation<&Counter::Bump>("Bump"); }
};
TUMBO_COMPONENT(Counter, "Bench.Counter");

/// One scene: 100 counters and a button whose `onClick` lists `Bump` on each
/// of them, in the order of `counters`. Made once, kept to the end of the
/// program.
struct ClickScene {
  engine::World world{{.contentRoot = std::filesystem::temp_directory_path()}};
  engine::Button* button = nullptr;
  std::vector<Counter*> counters;
  ClickScene() {
    std::string objects;
    std::string listeners;
    for (int i = 0; i < kListeners; ++i) {
      const std::string id = "o" + std::to_string(i);
      objects += R"({"name": ")" + id + R"(", "id": ")" + id +
                 R"(", "components": [{"type": "Bench.Counter", "id": "c"}]},)";
      listeners += std::string(i == 0 ? "" : ",") + R"({"target": ")" + id + R"(#c", "operation": "Bump"})";
    }
    const std::string text = R"({"objects": [)" + objects +
                             R"({"name": "Button", "components": [{"type": "Button", "onClick": [)" +
                             listeners + "]}]}]}";
    engine::LoadSceneText(world, text, "Bench.json", world.scenes().EnsureActiveScene().handle);
    button = world.FindObjectOfType<engine::Button>();
    counters = world.FindObjectsOfType<Counter>();
    world.Frame(0.016f);
  }
  static ClickScene& Get() {
    static ClickScene& scene = *new ClickScene;
    return scene;
  }
};

void BM_ClickPersistentListeners(benchmark::State& state) {
  ClickScene& scene = ClickScene::Get();
  engine::PointerEventData data;
  // The button's click handler: interactable test, then the event list.
  for (auto _ : state) scene.button->OnPointerClick(data);
  benchmark::DoNotOptimize(scene.counters.front()->count);
}

void BM_DirectCalls(benchmark::State& state) {
  ClickScene& scene = ClickScene::Get();
  std::vector<Counter*> counters = scene.counters;
  benchmark::DoNotOptimize(counters.data());
  for (auto _ : state) {
    for (Counter* c : counters) c->Bump();
  }
  benchmark::DoNotOptimize(scene.counters.front()->count);
}

}  // namespace

BENCHMARK(BM_ClickPersistentListeners);
BENCHMARK(BM_DirectCalls);
TUMBO_RATIO(event_click_100_listeners, "BM_ClickPersistentListeners", "BM_DirectCalls", "<=", 1.5);
