#pragma once
/// `AudioSystem`: the world's audio (order key 300). It owns one OpenAL
/// device and context per world, opened when the first audio source wakes
/// (or by `Open`), and closed when the world ends.
///
/// Where playback state lives: in the engine. Each `AudioSource` keeps its
/// own state (playing, paused, stopped), its place in the clip and its
/// delay, and advances them once per frame, in `EndFrame`, by the frame's
/// unscaled time × pitch (sounds are not slowed by the time scale). OpenAL
/// only renders: the system starts, pauses and stops OpenAL's sources to
/// match, so `isPlaying` and `time` read the same with a real device, the
/// null output, or no device at all.
///
/// Each frame, in `EndFrame`, after the end-of-frame routines:
///  1. sources whose delay ran out this frame start;
///  2. every playing or paused source starts the OpenAL sources of what was
///     asked to start since the last frame (nothing before: a sound started
///     and stopped between two frames never reaches OpenAL), and takes its
///     volume, pitch, loop flag and position from its fields and its
///     transform, relative to the listener;
///  3. the loopback output renders the frame's unscaled time;
///  4. every playing source advances; a non-looping source that reaches its
///     clip's end stops (its `time` back to 0).
/// Clips whose objects were destroyed lose their OpenAL buffers here too.
///
/// OpenAL sources (voices) are kept for the world's life and handed from
/// source to source. Each is told only what changed since it was last told
/// (gain, pitch, loop flag, position, clip), and a stopped voice keeps its
/// clip's buffer, so a pooled source that plays the same clip again costs
/// OpenAL one play and one stop.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

/// Where a world's sound goes.
enum class AudioOutput {
  /// The system's default device. Falls back to `Null` when none opens.
  Device,
  /// Nothing is heard: OpenAL Soft's "null" backend, asked for by setting
  /// ALSOFT_DRIVERS=null for the process when the variable is unset and
  /// OpenAL has not started yet (it picks its backend once per process).
  /// When OpenAL already runs on another backend, a loopback device that is
  /// never rendered stands in for it.
  Null,
  /// A loopback device (ALC_SOFT_loopback), rendered in step with the
  /// world's frames into `rendered()`: mono float samples at
  /// `kLoopbackFrequency`. Tests read what was played from it.
  Loopback,
};

class AudioSystem final : public WorldSystem {
 public:
  static constexpr int kLoopbackFrequency = 44100;

  explicit AudioSystem(World& world);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The output that worlds open when their first source wakes. Starts as
  /// `Device` when the process has a display (DISPLAY or WAYLAND_DISPLAY set,
  /// SDL's video driver not "offscreen" or "dummy") and ALSOFT_DRIVERS is not
  /// "null"; `Null` otherwise.
  static void SetDefaultOutput(AudioOutput output);
  [[nodiscard]] static AudioOutput DefaultOutput();

  /// Opens this world's output. Returns false and changes nothing when the
  /// output is open already (the first source to wake opens the default).
  bool Open(AudioOutput output);
  [[nodiscard]] bool isOpen() const;
  /// The output in use after any fallback; the default when not open yet.
  [[nodiscard]] AudioOutput output() const;
  /// OpenAL's name of the open device; empty when none is open.
  [[nodiscard]] std::string deviceName() const;

  /// Loopback output only: every sample rendered since it opened (or since
  /// `ClearRendered`), one float per sample frame.
  [[nodiscard]] const std::vector<float>& rendered() const;
  void ClearRendered();

  void EndFrame(World& world) override;

  // Used by AudioSource and AudioListener.

  /// Most OpenAL sources (voices) a world holds at once; past that, sources
  /// play silently (logged once).
  static constexpr int kMaxVoices = 16384;
  /// What a voice plays with this frame.
  struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    /// World position of the sound and how far towards it from the listener it is heard.
    Vector3 position{0, 0, 0};
    float spatialBlend = 0;
    /// Playing (true) or held where it is (false).
    bool running = false;
  };
  /// An OpenAL source, opening the output first if needed; 0 when none can be had.
  [[nodiscard]] unsigned AcquireVoice();
  /// Takes back a voice that was stopped (`StopVoice`) or never started; it
  /// is kept for the next `AcquireVoice`.
  void ReleaseVoice(unsigned voice);
  /// Binds `clip` and moves to `offset` seconds, held; `UpdateVoice` runs it.
  void StartVoice(unsigned voice, const AudioClip& clip, float offset);
  void SeekVoice(unsigned voice, float offset);
  void UpdateVoice(unsigned voice, const VoiceParams& params);
  /// Stops and unbinds the clip.
  void StopVoice(unsigned voice);

  /// Lists an enabled source for the end-of-frame steps. A disabled source
  /// stays listed, unstepped, until the end of the frame drops it, so one
  /// disabled and enabled again within a frame changes no list
  /// (`AudioSource::OnEnable`/`OnDisable`). `Forget` drops one at once (a
  /// destroyed source).
  void Register(AudioSource& source);
  void Forget(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
