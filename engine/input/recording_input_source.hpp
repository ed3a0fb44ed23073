#pragma once
/// Plays an `InputRecording` back: frame n of the input system gets the events
/// recorded for frame n. Replaying the same recording gives the same states.

#include <filesystem>

#include "engine/input/input_recording.hpp"
#include "engine/input/input_source.hpp"

namespace engine {

class RecordingInputSource final : public InputSource {
 public:
  explicit RecordingInputSource(InputRecording recording) : _recording(std::move(recording)) {}
  /// Reads the file; throws `ContentError` as `InputRecording::Load` does.
  explicit RecordingInputSource(const std::filesystem::path& file) : _recording(InputRecording::Load(file)) {}

  void Poll(int frameIndex, std::vector<InputEvent>& out) override;
  [[nodiscard]] std::optional<Vector2Int> screenSize() const override { return _recording.screen(); }

  [[nodiscard]] const InputRecording& recording() const { return _recording; }
  /// True once every recorded frame has been polled.
  [[nodiscard]] bool finished() const { return _polled >= _recording.frameCount(); }

 private:
  InputRecording _recording;
  int _polled = 0;
};

}  // namespace engine
