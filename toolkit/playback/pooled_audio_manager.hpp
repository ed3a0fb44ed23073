#pragma once
/// The controller-driven pooled audio: `AudioController` plays
/// `AudioContainer`s, each play asks `PooledAudioManager` (the pool machine
/// of audio_pool.hpp, over `AudioClipBank`/`AudioSourceBank`) for a pooled
/// source and tracks the `AudioPlayer` it returns.

#include <memory>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "toolkit/core/min_max_slider.hpp"
#include "toolkit/playback/audio_banks.hpp"
#include "toolkit/playback/audio_pool.hpp"
#include "toolkit/playback/container.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/player.hpp"

namespace Oskavel::Tools {

/// A tracked sound on one pooled source. It lives the clip's length in game
/// time (whatever the pitch) unless it loops (−1: until aborted); its end
/// stops the source, and the manager's release puts the source back on the
/// stack `audioId` before its controller forgets the player.
class AudioPlayer : public PlayerOf<engine::Handle<engine::AudioSource>> {
 public:
  /// The name of the source's template: its pool key.
  std::string audioId;
  bool loop = false;

  /// Lifetime = the clip's length; starts the source; registers the task.
  void Hold() override;
  [[nodiscard]] float Lifetime() const override { return loop ? -1 : lifetime; }
  [[nodiscard]] bool ReleaseCondition() override { return lifetime <= 0; }
  void Releasing() override;
  void Updating() override;
  void Pausing() override;
  void Resuming() override;

 protected:
  void SetLifetime(float /*value*/) override {}
};

class PooledAudioManager
    : public AudioPool<PooledAudioManager, AudioPlayer, DataEnum_AudioClipBank, DataEnum_AudioSourceBank> {
 public:
  /// A new player over `source` (not yet started).
  [[nodiscard]] static std::shared_ptr<AudioPlayer> MakeItem(engine::AudioSource& source, bool loop);
  /// Hooks the release to the pool (and the speaker when `speaker`).
  void HookRelease(AudioPlayer& item, bool speaker);
};

class AudioContainer : public Container<AudioPlayer> {
 public:
  /// The speaker's id, used when `useSpeaker` is set.
  GUIDSelect speaker;
  bool useSpeaker = false;
  DataEnum_AudioClipBank play;
  DataEnum_AudioSourceBank with;
  bool useRandomPitch = false;
  Property::MinMaxSlider slider{.limitMin = -3, .limitMax = 3, .min = 1, .max = 1};
  /// The sound follows the controller's object.
  bool attachToObject = false;
  bool loop = false;
  /// The pitch when `useRandomPitch` is clear.
  float Pitch = 1;

  /// Plays at a pitch drawn from `slider` (with `useRandomPitch`) or `Pitch`.
  std::shared_ptr<AudioPlayer> Play(engine::Transform& obj) override;
  /// Plays at `pitch` at `obj`'s position (attached with `attachToObject`),
  /// on the speaker with `useSpeaker`; none when `play` names no clip.
  std::shared_ptr<AudioPlayer> Play(engine::Transform* obj, float pitch);

  static void Describe(engine::Fields<AudioContainer>& f);
};

class AudioController : public ControllerOf<AudioContainer, AudioPlayer> {
 public:
  static void Describe(engine::Fields<AudioController>& f) {
    f.Inherit<ControllerOf<AudioContainer, AudioPlayer>>();
  }
};

}  // namespace Oskavel::Tools
