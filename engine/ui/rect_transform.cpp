/*
 * Resolves a UI object's rectangle by recursion: screenRect needs parentScreenRect, which asks the
 * parent's screenRect, until a canvas or an object without a parent rectangle yields the screen.
 * Nothing is cached, so each call reflects the current fields at the cost of walking the
 * ancestors. Positions are worked out in pixels, and the scale factor converts to and from canvas
 * units.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/render/screen.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

void RectTransform::Describe(Fields<RectTransform>& f) {
  f.Add("anchorMin", &RectTransform::anchorMin)
      .Add("anchorMax", &RectTransform::anchorMax)
      .Add("pivot", &RectTransform::pivot)
      .Add("anchoredPosition", &RectTransform::anchoredPosition)
      .Add("sizeDelta", &RectTransform::sizeDelta);
}
TUMBO_COMPONENT(engine::RectTransform, "RectTransform");

RectTransform* RectTransform::parentRect() const {
  for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
    if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
  }
  return nullptr;
}

// A zero or negative canvas scale counts as 1, which keeps the divisions by it in this class from
// meeting zero.
float RectTransform::scaleFactor() const {
  const Canvas* canvas = Canvas::RootOf(gameObject());
  return canvas != nullptr && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1.0f;
}

Rect RectTransform::parentScreenRect() const {
  const RectTransform* parent = gameObject().GetComponent<Canvas>() != nullptr ? nullptr : parentRect();
  if (parent == nullptr)
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return parent->screenRect();
}

Rect RectTransform::screenRect() const {
  if (gameObject().GetComponent<Canvas>() != nullptr) return parentScreenRect();
  const Rect p = parentScreenRect();
  const float s = scaleFactor();
  // In a parent of 800 by 600 with default anchors and pivot and scale 2, lo and hi are both (400,
  // 300), a sizeDelta of 100 becomes 200 pixels, and the lower left corner lands at (300, 200).
  const Vector2 lo = p.min() + p.size() * anchorMin;
  const Vector2 hi = p.min() + p.size() * anchorMax;
  const Vector2 size = (hi - lo) + sizeDelta * s;
  const Vector2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition * s;
  const Vector2 min = pivotAt - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  const Rect r = screenRect();
  const float s = scaleFactor();
  const Vector2 size = r.size() / s;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect p = parentScreenRect();
  const float s = scaleFactor();
  const int a = axis == 0 ? 0 : 1;
  // The part of the size that the anchors already supply, in canvas units: 800 pixels spanned
  // fully at scale 2 is 400, so asking for 300 stores -100.
  const float span = p.size()[a] * (anchorMax[a] - anchorMin[a]) / s;
  sizeDelta[a] = size - span;
}

}  // namespace engine
