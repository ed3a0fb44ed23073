/*
 * Sits between an input source and its reader, copying what passes through.
 */
#include "engine/input/input_recorder.hpp"

#include <cassert>

namespace engine {

InputRecorder::InputRecorder(std::unique_ptr<InputSource> inner) : _inner(std::move(inner)) {
  assert(_inner && "an input recorder needs a source to record");
  _recording.SetScreen(_inner->screenSize());
}

void InputRecorder::Poll(int frameIndex, std::vector<InputEvent>& out) {
  // `out` may already hold events; with 2 there and 3 polled, indices 2 to 4 are recorded.
  const size_t first = out.size();
  _inner->Poll(frameIndex, out);
  for (size_t i = first; i < out.size(); ++i) _recording.Add(frameIndex, out[i]);
}

}  // namespace engine
