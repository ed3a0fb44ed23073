#pragma once
/// `AudioSource`: plays clips at its object's position.
///
/// State lives here, not in OpenAL (see audio_system.hpp): a source is
/// stopped, playing (including waiting out a `PlayDelayed` delay) or
/// paused, and `time` is its place in the clip in seconds of clip time. It
/// advances once per frame, at the end of the frame, by the frame's
/// unscaled time × `pitch`; a non-looping source that reaches its clip's
/// end stops there and `isPlaying` reads false from then on. A looping one
/// wraps around and plays until stopped.
///
/// - `Play` starts `clip` from `time` when the source is stopped (0 unless
///   `SetTime` moved it), and from the beginning when it is playing or
///   paused. Without a clip it does nothing.
/// - `PlayDelayed(s)` is `Play` after s seconds of unscaled time; the clip
///   starts at the end of the frame in which the delay runs out.
/// - `Pause` keeps the place (and any delay left); `UnPause` goes on from it.
/// - `Stop` ends the clip and every one-shot; `time` goes back to 0.
/// - `PlayOneShot(clip, volumeScale)` plays a clip once on top of the
///   current one without changing `clip` or `time`; it follows the source's
///   position, pitch, volume and mute, pauses and stops with it.
/// - `isPlaying` is true while the clip or a one-shot plays (delays
///   included), false while paused. A paused source holds a new one-shot
///   until `UnPause`.
/// A source plays the clip it was started with; assigning `clip` takes
/// effect at the next `Play`. `Play`, `PlayDelayed` and `PlayOneShot` on a
/// source that is not active and enabled do nothing.
/// What a source asks of the output reaches it at the end of the frame
/// (AudioSystem, step 2): starts (`Play`, a delay running out, one-shots),
/// `Pause`, `UnPause`, `SetTime` and field changes; `Stop` (and disabling or
/// destroying the source) silences it at once. So a source played and
/// stopped within one frame costs the output nothing. A source that the end
/// of the frame deletes (it, or an object above it, was destroyed) and that
/// has something to start stops there, before anything reaches the output.
/// Pitch changes the playback rate, so the length heard is the clip's
/// length / pitch; a pitch at or below 0 holds the source where it is (it
/// stays playing). `spatialBlend` 0 plays the sound where the
/// listener is (2D), 1 at the object's position (3D), values between at the
/// same fraction of the way from the listener to the object.
///
/// Disabling the component or deactivating its object stops it; enabling
/// it again with `playOnAwake` plays again. Destroying it stops its sounds.
/// A clip destroyed while it plays stops the source at the end of the frame.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource final : public Component {
 public:
  /// What `Play` plays.
  Handle<AudioClip> clip;
  /// Gain in [0, 1] (values outside are clamped when applied).
  float volume = 1;
  /// Playback rate: 2 plays an octave up, in half the time.
  float pitch = 1;
  bool loop = false;
  /// Plays `clip` whenever the component becomes active and enabled.
  bool playOnAwake = true;
  /// Silences the source; it keeps playing and advancing.
  bool mute = false;
  /// 0: 2D, at the listener; 1: 3D, at the object's position.
  float spatialBlend = 0;

  static void Describe(Fields<AudioSource>& f);

  void Play();
  void PlayDelayed(float seconds);
  void Pause();
  void UnPause();
  void Stop();
  /// Does nothing without a clip.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);

  [[nodiscard]] bool isPlaying() const;
  /// Seconds into `clip`, in [0, clip length].
  [[nodiscard]] float time() const { return static_cast<float>(_time); }
  /// Moves the place in the clip (clamped to its length); a playing source
  /// goes on from there.
  void SetTime(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    Handle<AudioClip> clip;
    float volumeScale = 1;
    double time = 0;
    unsigned voice = 0;
    /// The voice was started with the clip (by `Sync`).
    bool bound = false;
  };

  /// Starts `current` (the clip now assigned) from `_time`; stops without one.
  void StartMain(AudioClip* current);
  void StopMain();
  /// Stops a one-shot's voice if it was started, and gives it back.
  void EndShot(const OneShot& shot);
  /// Starts what was asked to start, then pushes fields and position to the
  /// voices (AudioSystem, step 2).
  void Sync();
  /// Starts what a delay held back (AudioSystem, step 1).
  void RunDelay(float seconds);
  /// The end of this frame deletes the source (it, or an object above it,
  /// was destroyed).
  [[nodiscard]] bool Leaving() const;
  /// Moves time on and ends what finished (AudioSystem, step 4).
  void Advance(float seconds);

  AudioSystem* _system = nullptr;
  /// The clip is playing, or waiting out its delay (paused or not).
  bool _main = false;
  /// Holds the clip and every one-shot where they are.
  bool _paused = false;
  double _time = 0;
  float _delay = 0;
  unsigned _voice = 0;
  /// `_voice` was started with `_playing` and not stopped since.
  bool _bound = false;
  /// The clip starts from `_time` at the next `Sync`.
  bool _start = false;
  /// `SetTime` moved a started voice; the next `Sync` seeks it.
  bool _seek = false;
  /// Place in the system's list of sources, which may hold it for the rest
  /// of a frame after it was disabled; −1 when not listed.
  int _slot = -1;
  /// Enabled: the system steps it.
  bool _stepped = false;
  /// The clip the voice was started with.
  Handle<AudioClip> _playing;
  std::vector<OneShot> _oneShots;
};

}  // namespace engine
