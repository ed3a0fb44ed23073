#pragma once
/// `RectTransform`: the rectangle of a UI object, placed in its parent's
/// rectangle (the nearest ancestor with a `RectTransform`; the screen for a
/// canvas or an object without one).
///
/// - The anchors are normalised points of the parent's rectangle; the
///   object's corners follow them, and `sizeDelta` is the size beyond the
///   anchors' span (the size itself when both anchors coincide).
/// - `pivot` is the normalised point of the object's rectangle placed at the
///   anchor reference point (between the anchors, by the pivot) plus
///   `anchoredPosition`.
/// - Units are canvas units: screen pixels times the canvas's
///   `scaleFactor`. A canvas's own rectangle is the whole screen.
/// The object's `Transform` does not move UI objects.

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  static void Describe(Fields<RectTransform>& f);

  /// The rectangle in its own space: the pivot at the origin.
  [[nodiscard]] Rect rect() const;
  /// The rectangle on the screen, in pixels from the bottom left.
  [[nodiscard]] Rect screenRect() const;
  /// The rectangle of the parent in pixels (the screen at the top).
  [[nodiscard]] Rect parentScreenRect() const;
  /// Changes `sizeDelta` so the size along x (axis 0) or y (1) is `size`.
  void SetSizeWithCurrentAnchors(int axis, float size);
  /// The nearest ancestor's rect transform (this object excluded), or null.
  [[nodiscard]] RectTransform* parentRect() const;
  /// Pixels per canvas unit: the root canvas's scale factor, 1 without one.
  [[nodiscard]] float scaleFactor() const;
};

}  // namespace engine
