#pragma once
/// Plays an `InputRecording` back: frame n of the input system gets the events
/// recorded for frame n. Replaying the same recording gives the same states.
///
/// Screen sizes, decided here for every replay: a recording that names its
/// screen (the file's "screen", then each frame's "screen" resize) has its
/// positions in that screen's pixels. It is replayed onto the replaying
/// screen, `Screen`'s size when the frame is polled: each position is scaled
/// per axis by replaying size / recorded size, so a tap made at a quarter of
/// the recorded width lands at a quarter of the replaying width. On a screen
/// of the recorded size positions stay as recorded, bit for bit. The first
/// frame that scales logs it at info level (file, both sizes), once per
/// source; a replaying screen of another shape (aspect ratio) says so too,
/// since the game may then show other places at those points. A recording
/// without a screen size is taken to be in the replaying screen's pixels. The
/// sizes the source reports (`screenSize()`, the resize events it passes on)
/// stay the recorded ones.

#include <filesystem>
#include <string>

#include "engine/input/input_recording.hpp"
#include "engine/input/input_source.hpp"

namespace engine {

class RecordingInputSource final : public InputSource {
 public:
  /// `name` names the recording in the log line that says it is scaled.
  explicit RecordingInputSource(InputRecording recording, std::string name = "the recording")
      : _recording(std::move(recording)), _name(std::move(name)), _recorded(_recording.screen()) {}
  /// Reads the file; throws `ContentError` as `InputRecording::Load` does.
  explicit RecordingInputSource(const std::filesystem::path& file)
      : RecordingInputSource(InputRecording::Load(file), file.string()) {}

  void Poll(int frameIndex, std::vector<InputEvent>& out) override;
  [[nodiscard]] std::optional<Vector2Int> screenSize() const override { return _recording.screen(); }

  [[nodiscard]] const InputRecording& recording() const { return _recording; }
  /// True once every recorded frame has been polled.
  [[nodiscard]] bool finished() const { return _polled >= _recording.frameCount(); }

 private:
  InputRecording _recording;
  std::string _name;
  /// The recorded screen as of the last polled frame.
  std::optional<Vector2Int> _recorded;
  int _polled = 0;
  bool _toldScaling = false;
};

}  // namespace engine
