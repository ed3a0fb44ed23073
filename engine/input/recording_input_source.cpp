/*
 * Feeds recorded input back frame by frame, converting positions from the recorded screen's pixels
 * to the current one's. Poll scales copies, so the stored recording stays unchanged. The recorded
 * size carries over between calls, so a skipped or out-of-order frame can leave later positions
 * scaled by the wrong size.
 */
#include "engine/input/recording_input_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {

std::string SizeText(Vector2Int size) { return std::to_string(size.x) + " x " + std::to_string(size.y); }

bool CarriesPosition(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::TouchDown:
    case InputEventType::TouchMove:
    case InputEventType::TouchUp:
    case InputEventType::TouchCancel:
    case InputEventType::MouseMove:
      return e.hasPosition;
    default:
      return false;
  }
}

}  // namespace

void RecordingInputSource::Poll(int frameIndex, std::vector<InputEvent>& out) {
  _polled = std::max(_polled, frameIndex + 1);
  const auto events = _recording.EventsAt(frameIndex);
  if (events.empty()) return;
  const Vector2Int replaying{Screen::width(), Screen::height()};
  for (InputEvent e : events) {
    // Runs before the scaling test, so a resize already applies to the later events of its own
    // frame.
    if (e.type == InputEventType::ScreenSize) _recorded = e.screenSize;
    if (_recorded && *_recorded != replaying && CarriesPosition(e)) {
      // In double, so that x * W / w of a float x is exact before rounding.
      e.position = {static_cast<float>(double(e.position.x) * replaying.x / _recorded->x),
                    static_cast<float>(double(e.position.y) * replaying.y / _recorded->y)};
      if (!_toldScaling) {
        _toldScaling = true;
        // Cross-multiplying in 64 bits avoids rounding: 540 x 960 against 1080 x 1920 gives 540 *
        // 1920 = 960 * 1080, the same shape.
        const bool sameShape = int64_t(replaying.x) * _recorded->y == int64_t(replaying.y) * _recorded->x;
        Log::Info("Replaying " + _name + ", recorded on a " + SizeText(*_recorded) + " screen, on a " +
                  SizeText(replaying) + " screen: positions scaled" +
                  (sameShape ? "" : " (another aspect ratio: the game may show other places there)"));
      }
    }
    out.push_back(e);
  }
}

}  // namespace engine
