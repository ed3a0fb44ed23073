/*
 * Makes touch gestures from a seeded generator, one frame at a time. Poll catches up on frames not
 * made yet, and Next advances the open gestures before it may start another. The order of the
 * random draws is part of the result, so adding or moving one changes later events for the same
 * seed.
 */
#include "engine/input/random_touch_input_source.hpp"

#include <algorithm>

namespace engine {
namespace {

/// Chance per frame that a new gesture starts while a finger is free.
constexpr float kStartChance = 0.1f;

}  // namespace

// Sizes below 1 are raised to 1, so the largest coordinate, size minus 1, is never negative.
RandomTouchInputSource::RandomTouchInputSource(uint64_t seed, Vector2Int screen)
    : _random(seed), _screen(std::max(screen.x, 1), std::max(screen.y, 1)) {}

void RandomTouchInputSource::Poll(int frameIndex, std::vector<InputEvent>& out) {
  while (_made <= frameIndex) {
    Next(out);
    ++_made;
  }
}

Vector2 RandomTouchInputSource::AnyPoint() {
  return {_random.Range(0.0f, static_cast<float>(_screen.x - 1)),
          _random.Range(0.0f, static_cast<float>(_screen.y - 1))};
}

void RandomTouchInputSource::Next(std::vector<InputEvent>& out) {
  for (Gesture& g : _gestures) {
    ++g.age;
    if (g.kind == Kind::Drag) {
      // A 5-frame drag at age 2 is 0.4 of the way; the last frame uses `to` itself, free of
      // rounding.
      const float t = static_cast<float>(g.age) / static_cast<float>(g.length);
      out.push_back(InputEvent::TouchMove(g.finger, g.age >= g.length ? g.to : g.from + (g.to - g.from) * t));
    }
    if (g.age >= g.length) out.push_back(InputEvent::TouchUp(g.finger, g.kind == Kind::Drag ? g.to : g.from));
  }
  std::erase_if(_gestures, [](const Gesture& g) { return g.age >= g.length; });

  // With all fingers busy, no random number is drawn.
  if (static_cast<int>(_gestures.size()) >= kMaxFingers || _random.Value() >= kStartChance) return;
  Gesture g;
  g.finger = _nextFinger++;
  g.from = AnyPoint();
  const float pick = _random.Value();
  if (pick < 0.5f) {
    g.kind = Kind::Tap;
    g.length = _random.Range(0, 6);
  } else if (pick < 0.85f) {
    g.kind = Kind::Drag;
    g.to = AnyPoint();
    g.length = _random.Range(5, 61);
  } else {
    g.kind = Kind::Hold;
    g.length = _random.Range(30, 181);
  }
  out.push_back(InputEvent::TouchDown(g.finger, g.from));
  if (g.length == 0) {
    out.push_back(InputEvent::TouchUp(g.finger, g.from));
    return;
  }
  _gestures.push_back(g);
}

}  // namespace engine
