/*
 * Appends one recorded frame's events and keeps the furthest frame polled, which tells when
 * playback has finished.
 */
#include "engine/input/recording_input_source.hpp"

#include <algorithm>

namespace engine {

void RecordingInputSource::Poll(int frameIndex, std::vector<InputEvent>& out) {
  const auto events = _recording.EventsAt(frameIndex);
  out.insert(out.end(), events.begin(), events.end());
  _polled = std::max(_polled, frameIndex + 1);
}

}  // namespace engine
