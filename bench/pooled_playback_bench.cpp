// Pooled audio sources handed out and taken back against creating and
// destroying sources; and the tracked play on the pool against the same.
//
// Every side runs the same frames: a batch of 100 sounds starts (as a level's
// sounds overlap), a frame ends, the 100 stop, a frame ends; 100 batches,
// 10,000 sounds, 200 frames of 1/60 s per iteration. What the end of a frame
// does is paid inside the measurement on every side: at the first frame's end
// each sound's voice starts on OpenAL (given the clip's buffer and its gain,
// pitch and position where they changed, then played); stopping a sound
// stops its voice at once; at the second frame's end the stopped sources
// leave the audio system's list (pooled: deactivated, back in the pool;
// created: deleted, their OpenAL source kept for the next one). The output
// is the null device, OpenAL Soft's "null" backend: its mixer thread wakes
// once per update period (some tens of milliseconds of real time) and mixes
// the voices then playing into nothing; the sounds here play for
// microseconds between their start and their stop, so it rarely finds one.
// The clip lasts 0.5 s, so no sound ends by itself.

#include <benchmark/benchmark.h>

#include <unistd.h>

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
constexpr int kBatch = 100;
constexpr float kFrame = 1.0f / 60.0f;

std::filesystem::path Content() {
  // One folder per process: runs of several checkouts at once never share it.
  const auto dir = std::filesystem::temp_directory_path() / ("tumbo_pool_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "resources");
  std::ofstream(dir / "resources/AudioPool.json")
      << R"({"name": "AudioPool", "components": [{"type": "AudioSource", "playOnAwake": false}]})";
  return dir;
}

struct AudioBench {
  engine::World world{{.contentRoot = Content()}};
  std::unique_ptr<engine::AudioClip> clip =
      engine::AudioClip::Create("tone", std::vector<float>(22050, 0.5f), 1, 44100);
  AudioClipBank* bank = nullptr;
  AudioBench() {
    world.GetSystem<engine::AudioSystem>()->Open(engine::AudioOutput::Null);
    auto made = engine::ScriptableObject::CreateInstance<AudioClipBank>();
    bank = made.get();
    world.assets().Keep(std::move(made));
    bank->audioClips = {clip.get()};
  }

  /// The frames of one iteration: `start()` starts a batch, `stop()` stops
  /// it, a frame ends after each.
  template <class Start, class Stop>
  void Run(benchmark::State& state, Start start, Stop stop) {
    for (auto _ : state) {
      for (int done = 0; done < kSources; done += kBatch) {
        start();
        world.Frame(kFrame);
        stop();
        world.Frame(kFrame);
      }
    }
    state.SetItemsProcessed(state.iterations() * kSources);
  }
};

// Sources taken from the pool, given the clip and played; given back to the
// pool (deactivated, under the manager) to stop.
void BM_PooledSources(benchmark::State& state) {
  AudioBench b;
  auto* manager = PooledAudioManager::Instance();
  const DataEnum_AudioSourceBank defaultSource;
  std::vector<engine::AudioSource*> taken(kBatch);
  // The pool holds a batch's sources, as after a level's first sounds.
  for (auto& s : taken) s = PooledAudioManager::TakeSource(defaultSource);
  for (auto* s : taken) manager->ReleaseSound(s->gameObject().name, s);
  b.world.Frame(kFrame);
  b.Run(
      state,
      [&] {
        for (auto& s : taken) {
          s = PooledAudioManager::TakeSource(defaultSource);
          s->clip = b.clip.get();
          s->Play();
        }
      },
      [&] {
        for (auto* s : taken) manager->ReleaseSound(s->gameObject().name, s);
      });
}

// The controllers' tracked play: each sound also gets a player (an ended one
// reused) that the manager steps every frame; the players are aborted to
// stop, and the manager's step in the next frame ends them and gives their
// sources back.
void BM_TrackedPooledSounds(benchmark::State& state) {
  AudioBench b;
  const DataEnum_AudioClipBank play(b.bank, "tone");
  std::vector<std::shared_ptr<AudioPlayer>> items(kBatch);
  const auto start = [&] {
    for (auto& item : items) item = PooledAudioManager::PlaySound(play, {}, {0, 0, 0}, 1, false, nullptr, "");
  };
  const auto stop = [&] {
    for (auto& item : items) {
      item->Abort();
      item = nullptr;
    }
  };
  // The pool holds a batch's sources and players.
  start();
  b.world.Frame(kFrame);
  stop();
  b.world.Frame(kFrame);
  b.Run(state, start, stop);
}

// Sources made as the pool's template makes them (an object named as it,
// an audio source that does not play on awake), given the clip and played;
// stopped and destroyed to stop (the end of the frame deletes them). Made
// directly: copying the template is slower.
void BM_CreatedSources(benchmark::State& state) {
  AudioBench b;
  std::vector<engine::AudioSource*> made(kBatch);
  b.Run(
      state,
      [&] {
        for (auto& s : made) {
          s = b.world.CreateGameObject("AudioPool")->AddComponent<engine::AudioSource>();
          s->playOnAwake = false;
          s->clip = b.clip.get();
          s->Play();
        }
      },
      [&] {
        for (auto* s : made) {
          s->Stop();
          engine::Destroy(&s->gameObject());
        }
      });
}

}  // namespace

BENCHMARK(BM_PooledSources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackedPooledSounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatedSources)->Unit(benchmark::kMillisecond);
TUMBO_RATIO(pooled_sources, "BM_CreatedSources", "BM_PooledSources", ">=", 10);
TUMBO_RATIO(tracked_pooled_sounds, "BM_CreatedSources", "BM_TrackedPooledSounds", ">=", 5);
