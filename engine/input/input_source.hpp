#pragma once
/// The one seam between the input system and where events come from: the SDL
/// window, a recording file, or a recording built in code.

#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input_event.hpp"

namespace engine {

class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Appends the events that arrived for frame `frameIndex` to `out`, in
  /// arrival order. The input system calls it once per frame with 0, 1, 2, ...
  /// counted from the frame in which the source was installed.
  virtual void Poll(int frameIndex, std::vector<InputEvent>& out) = 0;
  /// The screen size in pixels known before the first frame, if any; the
  /// input system takes it when the source is installed.
  [[nodiscard]] virtual std::optional<Vector2Int> screenSize() const { return std::nullopt; }
};

}  // namespace engine
