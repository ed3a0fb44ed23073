#pragma once
/// Records a live session: wraps another source, passes its events on
/// unchanged and keeps a copy of each by frame index, so the session can be
/// saved and replayed headless with a `RecordingInputSource`.

#include <filesystem>
#include <memory>

#include "engine/input/input_recording.hpp"
#include "engine/input/input_source.hpp"

namespace engine {

class InputRecorder final : public InputSource {
 public:
  /// Records `inner`, which must not be null; the recording starts with the
  /// screen size `inner` knows.
  explicit InputRecorder(std::unique_ptr<InputSource> inner);

  void Poll(int frameIndex, std::vector<InputEvent>& out) override;
  [[nodiscard]] std::optional<Vector2Int> screenSize() const override { return _inner->screenSize(); }

  [[nodiscard]] InputSource& inner() const { return *_inner; }
  [[nodiscard]] const InputRecording& recording() const { return _recording; }
  /// Writes what was recorded so far; see `InputRecording::Save`.
  void Save(const std::filesystem::path& file) const { _recording.Save(file); }

 private:
  std::unique_ptr<InputSource> _inner;
  InputRecording _recording;
};

}  // namespace engine
