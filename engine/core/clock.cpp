/*
 * Advances scaled and real time together by one frame, counting a negative duration as zero.
 */
#include "engine/core/clock.hpp"

namespace engine {

void Clock::BeginFrame(float unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  _unscaledDeltaTime = unscaledDelta;
  _deltaTime = unscaledDelta * _timeScale;
  _time += _deltaTime;
  _unscaledTime += unscaledDelta;
  ++_frameCount;
}

}  // namespace engine
