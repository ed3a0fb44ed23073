#pragma once
/// The emitter-driven sound front ends over `GlobalSoundEmmiter`:
/// `PlayAudio` records, the `SoundEmitter` component that plays them by
/// mode, and the obsolete `RemoteSoundEmmiter`.
///
/// `SoundEmitter.Play()` picks entries by `playMode` (n entries, n > 0):
/// `Random` one drawn entry; `PingPong` moves `positionPlay` on by one and
/// plays its ping-pong over [0, n − 1] (from 0: 1, 2, …, n − 1, n − 2, …,
/// 0, 1, …); `Clamp` plays `positionPlay` clamped into the list, then moves
/// it on (0, 1, …, n − 1, n − 1, …); `Loop` moves it on, wrapping, then plays
/// it (1, 2, …, 0, 1, …); `All` every entry in order; `Position` the entry at
/// `positionPlay` clamped, without moving it. Each sound started is tracked
/// in `containers` until it ends. `PlayAudioClip` with a name no entry has,
/// and `PlayAudioClipAtIndex` outside `resource`, do nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"
#include "toolkit/core/min_max_slider.hpp"
#include "toolkit/playback/audio_banks.hpp"
#include "toolkit/playback/global_sound_emmiter.hpp"

namespace Oskavel::Tools {

/// One sound as set in the editor: a clip of a bank, the source template,
/// pitch, attachment, loop and speaker.
class PlayAudio {
 public:
  std::string _name;
  /// The speaker's name; empty for none.
  std::string speaker;
  DataEnum_ClipBank play;
  DataEnum_SourceBank with;
  bool useRandomPitch = false;
  Property::MinMaxSlider slider{.limitMin = -3, .limitMax = 3, .min = 1, .max = 1};
  bool attachToObject = false;
  bool loop = false;
  /// The pitch when `useRandomPitch` is clear.
  float Pitch = 1;

  [[nodiscard]] const std::string& name() const { return _name; }

  /// The tracked play at `pos` (attached to `obj` with `attachToObject`);
  /// none when `play` names no clip.
  std::shared_ptr<SoundContainer> Play(engine::Vector3 pos, engine::GameObject* obj);
  std::shared_ptr<SoundContainer> PlayAtGameObjectPosition(engine::GameObject* obj);
  /// Plays `clip` untracked on this entry's source template, at the origin
  /// of `obj` with `attachToObject`, else at the world's origin (`pos` is not
  /// used).
  void PlayAudioClip(engine::AudioClip* clip, engine::Vector3 pos, engine::GameObject* obj);

  static void Describe(engine::Fields<PlayAudio>& f);

 private:
  [[nodiscard]] float DrawPitch() const { return useRandomPitch ? slider.Random() : Pitch; }
  [[nodiscard]] engine::Transform* Parent(engine::GameObject* obj) const {
    return attachToObject && obj != nullptr ? &obj->transform() : nullptr;
  }
};

class SoundEmitter : public engine::MonoBehaviour {
 public:
  enum class Mode : int { Random = 0, PingPong = 1, Clamp = 2, Loop = 3, All = 4, Position = 5 };

  Mode playMode = Mode::Random;
  std::vector<PlayAudio> resource;
  int positionPlay = 0;
  /// The live sounds this emitter started, in start order.
  std::vector<std::shared_ptr<SoundContainer>> containers;

  /// Plays the entries `playMode` picks at this object.
  void Play();
  void PlayAudioClip(const std::string& audioName);
  void PlayAudioClipAtIndex(int audioIndex);
  /// `clip` on the entry at `positionPlay`, or on the default source when
  /// `positionPlay` is outside `resource`.
  void PlayAudioClip_Single(engine::AudioClip* clip);
  void Pause();
  void Resume();
  void Abort();

  static void Describe(engine::Fields<SoundEmitter>& f);

 private:
  void Released(const engine::AudioSource* source);
};

/// Obsolete: plays one entry, or a clip once per change of clip.
class RemoteSoundEmmiter : public engine::MonoBehaviour {
 public:
  PlayAudio resource;
  bool preventRepeat = false;
  int _lastClipID = -1;

  void PlayAudioBank();
  /// With `preventRepeat`, a clip equal to the last one played is ignored.
  void PlayAudio3D(engine::AudioClip* clip);

  static void Describe(engine::Fields<RemoteSoundEmmiter>& f);
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::SoundEmitter::Mode> {
  using M = Oskavel::Tools::SoundEmitter::Mode;
  static constexpr std::pair<M, const char*> values[] = {{M::Random, "Random"}, {M::PingPong, "PingPong"},
                                                         {M::Clamp, "Clamp"},   {M::Loop, "Loop"},
                                                         {M::All, "All"},       {M::Position, "Position"}};
};
