#pragma once
/// The emitter-driven pooled audio: `GlobalSoundEmmiter` is the pool machine
/// of audio_pool.hpp over `ClipBank`/`SourceBank`, with its own pools,
/// tracking `SoundContainer`s for `PlayAudio` records and `SoundEmitter`s.

#include <memory>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "toolkit/playback/audio_banks.hpp"
#include "toolkit/playback/audio_pool.hpp"
#include "toolkit/playback/emitter_container.hpp"

namespace Oskavel::Tools {

/// A tracked sound on one pooled source (its `id` is the source's template
/// name). It lives the clip's length in game time unless it loops (until
/// aborted); its end stops the source and returns it to the pool.
class SoundContainer : public EmitterContainer<engine::Handle<engine::AudioSource>> {
 public:
  bool loop = false;
  /// Seconds left.
  float lifetime = 0;

  /// Lifetime = the clip's length; starts the source; registers the task.
  void Hold() override;
  [[nodiscard]] bool ReleaseCondition() override { return lifetime <= 0; }
  void Releasing() override;
  void Updating() override;
  void Pausing() override;
  void Resuming() override;
};

class GlobalSoundEmmiter
    : public AudioPool<GlobalSoundEmmiter, SoundContainer, DataEnum_ClipBank, DataEnum_SourceBank> {
 public:
  /// A new item over `source` (not yet started).
  [[nodiscard]] static std::shared_ptr<SoundContainer> MakeItem(engine::AudioSource& source, bool loop);
  /// Hooks the release to the pool (and the speaker when `speaker`).
  void HookRelease(SoundContainer& item, bool speaker);
  void HoldItem(const std::shared_ptr<SoundContainer>& item) { item->Hold(); }
};

}  // namespace Oskavel::Tools
