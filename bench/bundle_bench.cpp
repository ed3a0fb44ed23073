// Loading 100 object templates from a cached asset bundle against loading
// the same 100 objects from one scene file. Both sides read their file from
// disk and build every object through the scene loader; the bundle side
// also reads the bundle's index and parses each template on its own, which
// is what is measured. Making and tearing down the world is not timed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/bundle.hpp"
#include "engine/platform/replace_file.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"

namespace {

constexpr int kTemplates = 100;

nlohmann::json Item(int i) {
  return {{"name", "Item" + std::to_string(i)},
          {"position", {i, 0, 0}},
          {"components", {{{"type", "AudioSource"}, {"volume", 0.5}, {"playOnAwake", false}}}},
          {"children",
           {{{"name", "Picture"}, {"scale", {2, 2, 1}}}, {{"name", "Label"}, {"position", {0, -1, 0}}}}}};
}

// The bundle and the scene file, written once into a temporary folder.
struct Files {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "tumbo-bundle-bench";
  std::filesystem::path bundle = folder / "items";
  std::filesystem::path scene = folder / "items.json";
  std::vector<std::string> names;

  Files() {
    std::filesystem::create_directories(folder);
    std::vector<engine::BundleInput> inputs;
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < kTemplates; ++i) {
      const std::string text = Item(i).dump();
      names.push_back("Item" + std::to_string(i) + ".prefab");
      inputs.push_back({names.back(), {text.begin(), text.end()}});
      objects.push_back(Item(i));
    }
    engine::ReplaceFile(bundle, engine::WriteBundle(inputs));
    const std::string scene = nlohmann::json{{"objects", objects}}.dump();
    engine::ReplaceFile(this->scene, std::span(reinterpret_cast<const uint8_t*>(scene.data()), scene.size()));
  }
  ~Files() { std::filesystem::remove_all(folder); }
};

const Files& SharedFiles() {
  static const Files files;
  return files;
}

void BM_BundleTemplates(benchmark::State& state) {
  const Files& files = SharedFiles();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    state.ResumeTiming();
    engine::AssetBundle* bundle = engine::AssetBundle::Open(*world, files.bundle);
    for (const std::string& name : bundle->names()) benchmark::DoNotOptimize(bundle->LoadTemplate(name));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BundleTemplates)->Unit(benchmark::kMillisecond);

void BM_SceneObjects(benchmark::State& state) {
  const Files& files = SharedFiles();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    const int scene = world->scenes().EnsureActiveScene().handle;
    state.ResumeTiming();
    auto roots = engine::LoadSceneFile(*world, files.scene, scene);
    benchmark::DoNotOptimize(roots.data());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SceneObjects)->Unit(benchmark::kMillisecond);

}  // namespace

TUMBO_RATIO(bundle_100_templates_over_scene, "BM_BundleTemplates", "BM_SceneObjects", "<=", 1.5);
