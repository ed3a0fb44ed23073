#pragma once
/// Random touches made from a seed, for long unattended runs: taps, drags and
/// holds anywhere on the screen (UI included), at most `kMaxFingers` at once.
/// The same seed and screen give the same events, frame by frame.
///
/// Each frame, the gestures under way advance first (a drag's finger moves
/// along a straight line to its end point; a hold stays still), those that
/// are over lift their finger, then a new gesture may start:
/// - tap: down, up 0 to 5 frames later at the same place (0: in the same frame);
/// - drag: down, a move every frame for 5 to 60 frames, up at the end point;
/// - hold: down, up at the same place 30 to 180 frames later.
/// Every finger has a new system id, every down is followed by its up within
/// `kMaxGestureFrames` frames, and every position lies inside the screen
/// (x in [0, width - 1], y in [0, height - 1]).

#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/input/input_source.hpp"

namespace engine {

class RandomTouchInputSource final : public InputSource {
 public:
  static constexpr int kMaxFingers = 2;
  /// Frames from a finger's down to its up, at most.
  static constexpr int kMaxGestureFrames = 180;

  RandomTouchInputSource(uint64_t seed, Vector2Int screen);

  /// Makes the events of every frame up to `frameIndex` not made yet and
  /// appends them, so skipped frames still deliver their ups.
  void Poll(int frameIndex, std::vector<InputEvent>& out) override;
  [[nodiscard]] std::optional<Vector2Int> screenSize() const override { return _screen; }

 private:
  enum class Kind { Tap, Drag, Hold };
  struct Gesture {
    Kind kind = Kind::Tap;
    std::int64_t finger = 0;
    Vector2 from{0, 0};
    Vector2 to{0, 0};
    int length = 0;
    int age = 0;
  };
  void Next(std::vector<InputEvent>& out);
  [[nodiscard]] Vector2 AnyPoint();

  Rng _random;
  Vector2Int _screen;
  std::vector<Gesture> _gestures;
  std::int64_t _nextFinger = 1;
  int _made = 0;
};

}  // namespace engine
