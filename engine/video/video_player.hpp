#pragma once
/// `VideoPlayer`: plays a video file into a texture, its sound through an
/// `AudioSource`.
///
/// - Source: `url` is a file path or a "file://" URL (escapes decoded). A
///   video on a server is downloaded first (engine/net/http.hpp); other
///   schemes are refused, so nothing blocks the frame on the network.
/// - `Prepare` opens the file at once (FFmpeg, video_decoder.hpp), makes
///   `texture()` at the video's size showing its first frame and decodes
///   the sound track. A file that cannot be opened logs one error naming the
///   player's object and the file, and the player stays unprepared.
/// - `Play` prepares first when needed, then plays from `time()`. `Pause`
///   keeps the place; `Stop` goes back to the start (the texture keeps the
///   last frame shown until the first one is shown again at `Play`) and
///   stays prepared. Disabling the component stops it.
/// - Pacing: while playing, `time()` advances in Update by the frame's
///   scaled game time × `playbackSpeed`, and the texture shows the last
///   frame whose time is not after it (frames in between are decoded and
///   skipped; a frame is converted, applied and uploaded to the current
///   graphics device, if any, only when it changes).
/// - At the end: with `isLooping` it goes on from the start (`loopCount`
///   counts the wraps); otherwise it stops there, showing the last frame.
/// - Sound: with `audioSource` set, `Play` gives it the decoded track (as
///   its clip, with `loop` = `isLooping`) and plays it from `time()`; `Pause`
///   and `Stop` pause and stop it. The source advances by unscaled time, as
///   every source does.
/// Show the frames by giving `texture()` to a RawImage or a material.

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class VideoDecoder;

class VideoPlayer final : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  /// The file to play: a path or a "file://" URL. Takes effect at the next
  /// `Prepare` (or `Play` of an unprepared player).
  std::string url;
  bool isLooping = false;
  /// Plays when the component becomes active and enabled.
  bool playOnAwake = false;
  float playbackSpeed = 1;
  /// Where the sound goes; none: silent.
  Handle<AudioSource> audioSource;

  static void Describe(Fields<VideoPlayer>& f);

  void Prepare();
  void Play();
  void Pause();
  void Stop();

  [[nodiscard]] bool isPrepared() const { return _decoder != nullptr; }
  [[nodiscard]] bool isPlaying() const { return _playing; }
  /// Seconds into the video.
  [[nodiscard]] double time() const { return _time; }
  /// Index of the frame shown (0 = the first); -1 after `Stop` until the
  /// next frame is shown.
  [[nodiscard]] long frame() const { return _frame; }
  /// Seconds; 0 until prepared.
  [[nodiscard]] double length() const { return _length; }
  [[nodiscard]] int loopCount() const { return _loops; }
  /// The frames; null until prepared.
  [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return _texture; }
  /// The decoded sound track; null without one.
  [[nodiscard]] AudioClip* audioClip() const { return _clip.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Show();
  void StartSound();

  std::unique_ptr<VideoDecoder> _decoder;
  std::shared_ptr<Texture2D> _texture;
  std::unique_ptr<AudioClip> _clip;
  std::string _preparedUrl;
  bool _playing = false;
  bool _paused = false;
  double _time = 0;
  double _length = 0;
  long _frame = -1;
  double _shownTime = 0;
  int _loops = 0;
};

}  // namespace engine
