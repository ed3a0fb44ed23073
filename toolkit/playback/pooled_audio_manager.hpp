#pragma once
/// The controller-driven pooled audio: `AudioController` plays
/// `AudioContainer`s, each play asks `PooledAudioManager` (the pool machine
/// of audio_pool.hpp, over `AudioClipBank`/`AudioSourceBank`) for a pooled
/// source and tracks the `AudioPlayer` it returns.
///
/// The manager steps its players itself, in one task of the routine runner,
/// each by the player steps of player.hpp (in no set order); so a play
/// registers nothing on the runner. A step that throws ends that player
/// (without `Releasing()`) and is swallowed, as the runner does. The task
/// ends with the manager, not with the controller that played: a player
/// whose controller is gone still ends and gives its source back (a looping
/// one is aborted when that controller is destroyed, controller.hpp).
///
/// Ended players are kept and handed out again once nobody else holds them
/// (the oldest first), so a warm pool makes no player either.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "toolkit/core/min_max_slider.hpp"
#include "toolkit/playback/audio_banks.hpp"
#include "toolkit/playback/audio_pool.hpp"
#include "toolkit/playback/container.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/player.hpp"

namespace Oskavel::Tools {

class PooledAudioManager;

/// A tracked sound on one pooled source. It lives the clip's length in game
/// time (whatever the pitch) unless it loops (−1: until aborted); its end
/// stops the source, and the manager puts the source back on the stack
/// `audioId` before `onRelease` (its controller forgets the player).
class AudioPlayer : public PlayerOf<engine::Handle<engine::AudioSource>> {
 public:
  // Provided, so that making one skips zeroing it first.
  AudioPlayer() {}  // NOLINT(modernize-use-equals-default)

  /// The name of the source's template: its pool key.
  std::string audioId;
  bool loop = false;

  /// Lifetime = the clip's length; starts the source; the manager steps the
  /// player from now on.
  void Hold() override;
  /// What `Hold` does but the stepping.
  void Start();
  /// Stops the player without `Releasing()` and without `onRelease`: the
  /// manager steps it no more. (Audio players are not runner tasks: this
  /// stands for the base's.)
  void ReleasePoolable();
  [[nodiscard]] float Lifetime() const override { return loop ? -1 : lifetime; }
  [[nodiscard]] bool ReleaseCondition() override { return lifetime <= 0; }
  void Releasing() override;
  void Updating() override;
  void Pausing() override;
  void Resuming() override;

 protected:
  void SetLifetime(float /*value*/) override {}

 private:
  friend class PooledAudioManager;
  /// One step (player.hpp); false once the player ended.
  bool Step();

  engine::Handle<PooledAudioManager> _manager;
  /// Plays on a speaker, which the manager clears at the end.
  bool _speaker = false;
  /// Place in the manager's list of stepped players; −1 when not stepped.
  int _slot = -1;
};

class PooledAudioManager
    : public AudioPool<PooledAudioManager, AudioPlayer, DataEnum_AudioClipBank, DataEnum_AudioSourceBank> {
 public:
  /// A player over `source`, not yet started: an ended one that nobody else
  /// holds, else a new one.
  [[nodiscard]] std::shared_ptr<AudioPlayer> MakeItem(engine::AudioSource& source, bool loop);
  /// Ties the item's end to this pool (and the speaker when `speaker`).
  void HookRelease(AudioPlayer& item, bool speaker);
  /// `item->Hold()` for an item hooked to this manager, given the owner the
  /// manager keeps.
  void HoldItem(const std::shared_ptr<AudioPlayer>& item);

 protected:
  void Deinit() override;

 private:
  friend class AudioPlayer;
  /// Steps `item` from now on (registering the task when needed).
  void Track(const std::shared_ptr<AudioPlayer>& item);
  /// Stops stepping `item`; hands back the list's reference.
  std::shared_ptr<AudioPlayer> Untrack(AudioPlayer& item);
  /// The runner task: steps every player; false once none is left.
  bool StepPlayers();
  /// Gives an ended player's source back, then tells its listeners.
  void End(AudioPlayer& item);
  void Squeeze();
  /// Keeps an ended player (if any) for `MakeItem`.
  void Retire(std::shared_ptr<AudioPlayer>&& item);
  [[nodiscard]] Poolable Task();

  /// The stepped players. Outside a walk the last one fills the place of an
  /// untracked one; during a walk that place stays empty until the walk ends.
  std::vector<std::shared_ptr<AudioPlayer>> _players;
  size_t _emptySlots = 0;
  /// Ended players, a ring of `kRetired` places: `_retiredCount` of them from
  /// `_retiredHead` on, oldest first.
  std::vector<std::shared_ptr<AudioPlayer>> _retired;
  size_t _retiredHead = 0;
  size_t _retiredCount = 0;
  static constexpr size_t kRetired = 256;
  bool _walking = false;
  /// The task is registered on the runner.
  bool _stepping = false;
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
