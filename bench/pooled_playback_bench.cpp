// Pooled audio sources handed out and taken back against creating and
// destroying sources; and the tracked play on the pool against the same.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio.hpp"
#include "toolkit/playback/pooled_audio_manager.hpp"

namespace {

using namespace Oskavel::Tools;

constexpr int kSources = 10000;

std::filesystem::path Content() {
  const auto dir = std::filesystem::temp_directory_path() / "tumbo_pool_bench";
  std::filesystem::create_directories(dir / "resources");
  std::ofstream(dir / "resources/AudioPool.json")
      << R"({"name": "AudioPool", "components": [{"type": "AudioSource", "playOnAwake": false}]})";
  return dir;
}

struct AudioBench {
  engine::World world{{.contentRoot = Content()}};
  std::unique_ptr<engine::AudioClip> clip =
      engine::AudioClip::Create("tone", std::vector<float>(441, 0.5f), 1, 44100);
  AudioClipBank* bank = nullptr;
  AudioBench() {
    world.GetSystem<engine::AudioSystem>()->Open(engine::AudioOutput::Null);
    auto made = engine::ScriptableObject::CreateInstance<AudioClipBank>();
    bank = made.get();
    world.assets().Keep(std::move(made));
    bank->audioClips = {clip.get()};
  }
};

// Each side hands out and takes back 10,000 sources in batches of 100 live at
// once, as a level's sounds overlap, and gives each the clip and plays it: the
// mixer then has as many voices on both sides, and what differs is pooling
// against making objects.
constexpr int kBatch = 100;

void BM_PooledSources(benchmark::State& state) {
  AudioBench b;
  auto* manager = PooledAudioManager::Instance();
  const DataEnum_AudioSourceBank defaultSource;
  std::vector<engine::AudioSource*> taken(kBatch);
  // Fill the pool once, as a level does on its first sounds.
  for (auto& s : taken) s = PooledAudioManager::TakeSource(defaultSource);
  b.world.Frame(0);
  for (auto* s : taken) manager->ReleaseSound(s->gameObject().name, s);
  for (auto _ : state) {
    for (int done = 0; done < kSources; done += kBatch) {
      for (auto& s : taken) {
        s = PooledAudioManager::TakeSource(defaultSource);
        s->clip = b.clip.get();
        s->Play();
      }
      for (auto* s : taken) manager->ReleaseSound(s->gameObject().name, s);
    }
  }
}

// The same through the controllers' tracked play, which also makes (or
// reuses) and steps a player for each sound.
void BM_TrackedPooledSounds(benchmark::State& state) {
  AudioBench b;
  const DataEnum_AudioClipBank play(b.bank, "tone");
  auto* manager = PooledAudioManager::Instance();
  std::vector<std::shared_ptr<AudioPlayer>> items(kBatch);
  for (auto& item : items) item = PooledAudioManager::PlaySound(play, {}, {0, 0, 0}, 1, false, nullptr, "");
  b.world.Frame(0);
  for (auto& item : items) {
    item->ReleasePoolable();
    manager->ReleaseSound(item->audioId, item->elements);
  }
  for (auto _ : state) {
    for (int done = 0; done < kSources; done += kBatch) {
      for (auto& item : items)
        item = PooledAudioManager::PlaySound(play, {}, {0, 0, 0}, 1, false, nullptr, "");
      for (auto& item : items) {
        item->ReleasePoolable();
        manager->ReleaseSound(item->audioId, item->elements);
      }
    }
  }
}

void BM_CreatedSources(benchmark::State& state) {
  AudioBench b;
  engine::GameObject* source = engine::Resources::Load<engine::GameObject>("AudioPool");
  std::vector<engine::GameObject*> made(kBatch);
  for (auto _ : state) {
    for (int done = 0; done < kSources; done += kBatch) {
      for (auto& m : made) {
        m = engine::Instantiate(*source);
        auto* s = m->GetComponent<engine::AudioSource>();
        s->clip = b.clip.get();
        s->Play();
      }
      for (auto* m : made) engine::Destroy(m);
      b.world.Frame(0);  // destruction happens at the end of the frame
    }
  }
}

}  // namespace

BENCHMARK(BM_PooledSources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackedPooledSounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatedSources)->Unit(benchmark::kMillisecond);
TUMBO_RATIO(pooled_sources, "BM_CreatedSources", "BM_PooledSources", ">=", 10);
TUMBO_RATIO(tracked_pooled_sounds, "BM_CreatedSources", "BM_TrackedPooledSounds", ">=", 5);
