#include "engine/ui/scroll_rect.hpp"

#include <algorithm>

#include "engine/scene/component_type.hpp"

namespace engine {

TUMBO_COMPONENT(engine::ScrollRect, "ScrollRect");

void ScrollRect::Describe(Fields<ScrollRect>& f) {
  f.Add("content", &ScrollRect::content).Add("viewport", &ScrollRect::viewport);
  f.Add("horizontal", &ScrollRect::horizontal).Add("vertical", &ScrollRect::vertical);
  f.Add("onValueChanged", &ScrollRect::onValueChanged);
}

void ScrollRect::OnBeginDrag(PointerEventData&) { _dragging = isActiveAndEnabled(); }

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!_dragging) return;
  ScrollBy(data.delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

namespace {

/// How far to move a span [lo, hi] of content so that it covers [vlo, vhi];
/// a span shorter than the view goes to the view's `high` end when
/// `alignHigh`, else to its low end.
float Correction(float lo, float hi, float vlo, float vhi, bool alignHigh) {
  if (hi - lo <= vhi - vlo) return alignHigh ? vhi - hi : vlo - lo;
  if (hi < vhi) return vhi - hi;
  if (lo > vlo) return vlo - lo;
  return 0;
}

}  // namespace

void ScrollRect::ScrollBy(Vector2 pixels) {
  RectTransform* c = content.Get();
  if (c == nullptr) return;
  RectTransform* view = viewport.Get() != nullptr ? viewport.Get() : GetComponent<RectTransform>();
  const float scale = c->scaleFactor() > 0 ? c->scaleFactor() : 1;
  const Vector2 before = c->anchoredPosition;
  if (horizontal) c->anchoredPosition.x += pixels.x / scale;
  if (vertical) c->anchoredPosition.y += pixels.y / scale;
  if (view != nullptr) {
    const Rect r = c->screenRect();
    const Rect v = view->screenRect();
    if (horizontal)
      c->anchoredPosition.x += Correction(r.xMin(), r.xMax(), v.xMin(), v.xMax(), false) / scale;
    if (vertical) c->anchoredPosition.y += Correction(r.yMin(), r.yMax(), v.yMin(), v.yMax(), true) / scale;
  }
  if (c->anchoredPosition != before) onValueChanged.Invoke();
}

}  // namespace engine
