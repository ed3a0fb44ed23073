// The Level1 demo level: its frames against the same frames of the same
// scene without the game's components, and a checkpoint's reset of 1,000
// registered objects against resetting them directly.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/source_tree.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/pastry/resetable.hpp"
#include "game/pastry/way_point_area.hpp"
#include "support/ratio.hpp"

namespace {

/// Frames of the level's end recording that every level benchmark plays:
/// the opening flight over the level (180 frames), then the pastry rolls
/// down the slope, the button is pressed and the bridge lowers, up to the
/// pastry's arrival at the gap. Without the game's components the pastry
/// takes the same path (only the bridge stays up).
constexpr int kFrames = 420;

std::string SceneText() {
  std::ifstream in(engine::DemoContentDir() / "scenes" / "Level1.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The scene with every component of the game's own types ("Oskavel.")
/// taken out, and the engine's event listeners that call them (a timeline's
/// signals). Disabling would not do: disabled components still get their
/// physics call-backs.
std::string EngineOnly(const std::string& text) {
  nlohmann::json scene = nlohmann::json::parse(text);
  const auto strip = [](auto& self, nlohmann::json& object) -> void {
    if (object.contains("components")) {
      auto& components = object["components"];
      for (auto it = components.begin(); it != components.end();) {
        it = it->value("type", "").starts_with("Oskavel.") ? components.erase(it) : it + 1;
      }
    }
    if (object.contains("children")) {
      for (auto& child : object["children"]) self(self, child);
    }
  };
  const auto callsGame = [](const nlohmann::json& j) {
    return j.is_object() && j.contains("target") && j["target"].is_string() &&
           j["target"].get<std::string>().find("#Oskavel.") != std::string::npos;
  };
  const auto unlisten = [&callsGame](auto& self, nlohmann::json& j) -> void {
    if (j.is_array()) {
      for (auto it = j.begin(); it != j.end();) it = callsGame(*it) ? j.erase(it) : it + 1;
    }
    if (j.is_structured()) {
      for (auto& item : j) self(self, item);
    }
  };
  for (auto& object : scene["objects"]) strip(strip, object);
  unlisten(unlisten, scene);
  return scene.dump();
}

/// A world playing the level (from `text`) with the end recording, loaded
/// and not yet stepped.
std::unique_ptr<engine::World> Loaded(const std::string& text) {
  auto world =
      std::make_unique<engine::World>(engine::WorldSettings{.contentRoot = engine::DemoContentDir()});
  world->GetSystem<engine::InputSystem>()->SetSource(std::make_unique<engine::RecordingInputSource>(
      engine::DemoContentDir() / "recordings" / "level1_end.json"));
  const int scene = world->scenes().EnsureActiveScene().handle;
  world->BeginBuild();
  world->EndBuild(engine::LoadSceneText(*world, text, "Level1.json", scene));
  return world;
}

/// Seconds `kFrames` frames of a freshly loaded world take: the fastest of
/// three plays, so that a neighbour's burst on the shared machine does not
/// count.
double Play(const std::string& text) {
  double fastest = 1e9;
  for (int play = 0; play < 3; ++play) {
    auto world = Loaded(text);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) world->Frame(1.0f / 60.0f);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    fastest = std::min(fastest, took.count());
  }
  return fastest;
}

const std::string& Level() {
  static const std::string text = SceneText();
  return text;
}

const std::string& Stripped() {
  static const std::string text = EngineOnly(Level());
  return text;
}

// Both sides time only the frames (each iteration loads a fresh copy first,
// untimed): physics steps, every component's updates, input sampling and the
// render system's phases without a display. The level side also runs the
// game's components: touch sampling and dispatch, the camera follow, the
// checkpoint, the button and the bridge's receiver, the pastry.
void BM_Level1Frames(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  for (auto _ : state) state.SetIterationTime(Play(Level()));
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_Level1EngineOnlyFrames(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  for (auto _ : state) state.SetIterationTime(Play(Stripped()));
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// The game's part of the level's frames: each iteration plays both, one after
// the other, and counts the level's time less the engine's.
void BM_Level1GameWork(benchmark::State& state) {
  engine::Screen::SetSize(1280, 720);
  for (auto _ : state) {
    const double level = Play(Level());
    const double engineOnly = Play(Stripped());
    state.SetIterationTime(std::max(level - engineOnly, 1e-9));
  }
}

/// Restores its object's position, as level objects do when the pastry
/// respawns at their checkpoint.
class RestorePosition : public engine::MonoBehaviour, public Oskavel::TumboKruffel::IResetable {
 public:
  engine::Vector3 recorded{0, 0, 0};
  void Awake() override { recorded = transform().position(); }
  void Reset() override { transform().SetPosition(recorded); }
  static void Describe(engine::Fields<RestorePosition>&) {}
};
TUMBO_COMPONENT(RestorePosition, "Bench.RestorePosition");

constexpr int kResetables = 1000;

/// One checkpoint with 1,000 registered objects, made once; both sides reset
/// these same objects.
struct Checkpoint {
  engine::World world;
  Oskavel::TumboKruffel::WayPoint_Area* area = nullptr;
  std::vector<Oskavel::TumboKruffel::IResetable*> registered;
  Checkpoint() {
    area = world.CreateGameObject("Checkpoint")->AddComponent<Oskavel::TumboKruffel::WayPoint_Area>();
    for (int i = 0; i < kResetables; ++i) {
      engine::GameObject* object = world.CreateGameObject("Crate");
      object->transform().SetPosition({static_cast<float>(i), 0, 0});
      auto* resetable = object->AddComponent<RestorePosition>();
      area->Register(resetable);
      registered.push_back(resetable);
    }
    world.Frame(0.016f);
  }
  static Checkpoint& Get() {
    static Checkpoint& made = *new Checkpoint;
    return made;
  }
};

void BM_CheckpointReset(benchmark::State& state) {
  Checkpoint& checkpoint = Checkpoint::Get();
  for (auto _ : state) checkpoint.area->Reset();
  benchmark::DoNotOptimize(checkpoint.registered.front());
}

// The same objects' Reset called through the contract, in registration order.
void BM_DirectReset(benchmark::State& state) {
  Checkpoint& checkpoint = Checkpoint::Get();
  for (auto _ : state) {
    for (Oskavel::TumboKruffel::IResetable* r : checkpoint.registered) r->Reset();
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_Level1Frames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1EngineOnlyFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level1GameWork)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckpointReset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectReset)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(level_frame_over_engine_only, "BM_Level1Frames/manual_time",
            "BM_Level1EngineOnlyFrames/manual_time", "<=", 2);
TUMBO_RATIO(checkpoint_reset_1000, "BM_CheckpointReset", "BM_DirectReset", "<=", 1.5);
TUMBO_NOTE_RATIO(level_game_share_of_frame, "BM_Level1GameWork/manual_time", "BM_Level1Frames/manual_time");
