#pragma once
/// A world with the loopback output, a content folder holding the default
/// source template "AudioPool", a folder template "AudioPools/Soft" and a
/// bank template "Banks/Loud", and a clip of `kClipSeconds`.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/content/resources.hpp"
#include "engine/scene/asset_store.hpp"
#include "support/world_fixture.hpp"

namespace tumbo_test {

class AudioPoolTest : public WorldTest {
 protected:
  static constexpr float kClipSeconds = 0.25f;  // 15 frames of 1/60 s
  static constexpr int kRate = engine::AudioSystem::kLoopbackFrequency;

  AudioPoolTest() {
    WriteTemplate("resources/AudioPool.json", "AudioPool");
    WriteTemplate("resources/AudioPools/Soft.json", "Soft");
    WriteTemplate("resources/Banks/Loud.json", "Loud");
    OpenLoopback();
    std::vector<float> data(static_cast<size_t>(std::lround(kClipSeconds * kRate)));
    for (size_t i = 0; i < data.size(); ++i) data[i] = 0.1f + 0.8f * static_cast<float>(i % 4000) / 4000.0f;
    clip = engine::AudioClip::Create("ramp", std::move(data), 1, kRate);
  }

  void WriteTemplate(const std::string& file, const std::string& name) {
    content.Write(file, R"({"name": ")" + name +
                            R"(", "components": [{"type": "AudioSource", "playOnAwake": false}]})");
  }
  void OpenLoopback() { world().GetSystem<engine::AudioSystem>()->Open(engine::AudioOutput::Loopback); }
  [[nodiscard]] engine::GameObject* Template(const std::string& path) {
    return engine::Resources::Load<engine::GameObject>(path);
  }
  /// A data asset of type T made in code and kept by the world.
  template <class T>
  T* Asset() {
    auto made = engine::ScriptableObject::CreateInstance<T>();
    T* out = made.get();
    world().assets().Keep(std::move(made));
    return out;
  }

  std::unique_ptr<engine::AudioClip> clip;
};

}  // namespace tumbo_test
