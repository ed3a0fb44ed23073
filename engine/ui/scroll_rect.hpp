#pragma once
/// `ScrollRect`: a scrolling container. Dragging anywhere on it (or on a
/// child that passes its drags on) moves `content` with the pointer along
/// the enabled axes, kept so that the content covers the `viewport` (its own
/// rectangle when none): content smaller than the viewport stays at the
/// viewport's top (vertical) or left (horizontal) edge. `onValueChanged`
/// reports the content's new anchored position after each move. Content
/// outside the viewport is not clipped.

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/event.hpp"
#include "engine/ui/pointer_event.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  Event<> onValueChanged;

  static void Describe(Fields<ScrollRect>& f);

  [[nodiscard]] bool dragging() const { return _dragging; }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  /// Moves the content by `pixels` (screen pixels) and keeps it covering the
  /// viewport.
  void ScrollBy(Vector2 pixels);

 private:
  bool _dragging = false;
};

}  // namespace engine
