// Creating and destroying audio sources, each with its OpenAL source, against
// the same objects carrying an empty component, in the same frames (one per
// iteration). Nothing plays: each frame the loopback output renders 1/60 s
// with no voice playing, on both sides alike; a destroyed source's OpenAL
// source is kept for the next one. Handing pooled sources out and back is
// the game's audio pool's to measure; the engine keeps no pool of
// components.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"

namespace {

class Empty : public engine::Component {};
TUMBO_COMPONENT(Empty, "Bench.Empty");

constexpr int kSources = 10000;

template <class C>
void CreateAndDestroy(benchmark::State& state) {
  engine::World world;
  world.GetSystem<engine::AudioSystem>()->Open(engine::AudioOutput::Loopback);
  std::vector<engine::GameObject*> objects(kSources);
  for (auto _ : state) {
    for (engine::GameObject*& object : objects) {
      object = world.CreateGameObject("Speaker");
      object->AddComponent<C>();
    }
    for (engine::GameObject* object : objects) world.Destroy(object);
    world.Frame(1.0f / 60.0f);  // destruction is applied at the end of the frame
  }
  state.SetItemsProcessed(state.iterations() * kSources);
}

void BM_CreateDestroyAudioSources(benchmark::State& state) { CreateAndDestroy<engine::AudioSource>(state); }
BENCHMARK(BM_CreateDestroyAudioSources)->Unit(benchmark::kMillisecond);

void BM_CreateDestroyEmptyComponents(benchmark::State& state) { CreateAndDestroy<Empty>(state); }
BENCHMARK(BM_CreateDestroyEmptyComponents)->Unit(benchmark::kMillisecond);

}  // namespace

TUMBO_RATIO(audio_source_create_destroy, "BM_CreateDestroyAudioSources", "BM_CreateDestroyEmptyComponents",
            "<=", 3.0);
