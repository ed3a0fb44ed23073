#pragma once
/// `Rect`: an axis-aligned rectangle by its lower-left corner and its size,
/// with y up (screen pixels from the bottom left, or normalised viewport
/// units).

#include "engine/core/math.hpp"

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  [[nodiscard]] float xMin() const { return x; }
  [[nodiscard]] float yMin() const { return y; }
  [[nodiscard]] float xMax() const { return x + width; }
  [[nodiscard]] float yMax() const { return y + height; }
  [[nodiscard]] Vector2 min() const { return {x, y}; }
  [[nodiscard]] Vector2 max() const { return {x + width, y + height}; }
  [[nodiscard]] Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  [[nodiscard]] Vector2 size() const { return {width, height}; }
  /// Inclusive of the lower edges, exclusive of the upper ones.
  [[nodiscard]] bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax();
  }
  [[nodiscard]] static Rect MinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  friend bool operator==(const Rect&, const Rect&) = default;

  /// Scene-file fields: "x", "y", "width", "height".
  template <class F>
  static void Describe(F& f) {
    f.Add("x", &Rect::x).Add("y", &Rect::y).Add("width", &Rect::width).Add("height", &Rect::height);
  }
};

}  // namespace engine
