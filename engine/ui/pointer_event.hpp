#pragma once
/// Pointer events that the event system sends to UI components. A component
/// receives an event by deriving from its handler interface. Pointer ids:
/// a touch's finger id (0 and up); the mouse buttons -1 (left), -2 (right),
/// -3 (middle).

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"

namespace engine {

class GameObject;

struct PointerEventData {
  int pointerId = -1;
  /// Screen pixels from the bottom left.
  Vector2 position{0, 0};
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  /// The object that took the press, the one under the pointer, and the one
  /// being dragged; none when there is none or it was destroyed.
  Handle<GameObject> pointerPress;
  Handle<GameObject> pointerEnter;
  Handle<GameObject> pointerDrag;
  bool dragging = false;
  /// Set by a handler to stop nothing; kept for callers that mark events.
  bool used = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
