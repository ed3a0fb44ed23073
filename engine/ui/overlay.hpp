#pragma once
/// Overlays: marks and messages the application draws over a finished frame,
/// after every camera and canvas, into the open display's target, so they
/// show in the window and in headless pictures alike. No scene has them and
/// no world state depends on them; call them between `World::Frame` and
/// `Display::Present` (or `SaveFrame`). Without an open display they draw
/// nothing.

#include <string_view>

#include "engine/render/rect.hpp"

namespace engine {

class Display;

/// The colour of the recording mark.
inline const Color kRecordMarkColor{0.9f, 0.1f, 0.1f, 1};

/// Where the recording mark goes on a target of that size: a 96 x 36 pixel
/// box 12 pixels in from the top-right corner.
[[nodiscard]] Rect RecordMarkRect(int targetWidth, int targetHeight);
/// The recording mark: a red dot and "REC" in red on a dark box at
/// `RecordMarkRect`.
void DrawRecordMark(Display& display);
/// A message on a dark band along the bottom of the target, in white,
/// wrapped to the target's width; lines are broken at '\n'.
void DrawOverlayMessage(Display& display, std::string_view text);

}  // namespace engine
