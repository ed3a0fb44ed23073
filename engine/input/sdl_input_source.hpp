#pragma once
/// Input from the SDL window. The platform's window loop hands it every event
/// it polls; the input system takes what has queued up at the start of each
/// frame.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input_source.hpp"

union SDL_Event;

namespace engine {

/// A finger at SDL's normalised window coordinates (0..1 from the top-left)
/// in screen pixels, origin bottom-left, y up.
[[nodiscard]] Vector2 SdlTouchToScreen(Vector2 normalised, Vector2Int pixelSize);
/// The centre of the window point (x, y) (SDL's mouse coordinates, origin
/// top-left, in window units) in screen pixels, origin bottom-left, y up.
/// Window units and pixels differ on high-density displays.
[[nodiscard]] Vector2 SdlWindowToScreen(Vector2Int windowPoint, Vector2Int windowSize, Vector2Int pixelSize);

class SdlInputSource final : public InputSource {
 public:
  /// `windowSize` in window units, `pixelSize` the drawable size in pixels.
  SdlInputSource(Vector2Int windowSize, Vector2Int pixelSize);

  /// Queues the input in one SDL event: finger down, motion and up; mouse
  /// motion and buttons 0 left, 1 right, 2 middle (others are dropped); key
  /// down and up (repeats dropped; the Android back key arrives as Escape);
  /// window size changes. Mouse events made from touches and touches made from
  /// the mouse are queued marked `synthesized`. Returns whether the event was
  /// input.
  bool HandleEvent(const SDL_Event& event);
  /// The window was resized: positions convert with the new sizes and the
  /// input system gets the new pixel size with the next frame.
  void SetSizes(Vector2Int windowSize, Vector2Int pixelSize);

  void Poll(int frameIndex, std::vector<InputEvent>& out) override;
  [[nodiscard]] std::optional<Vector2Int> screenSize() const override { return _pixelSize; }

 private:
  Vector2Int _windowSize;
  Vector2Int _pixelSize;
  std::vector<InputEvent> _queue;
};

}  // namespace engine
