#pragma once
/// `EventSystem`: routes pointers to the UI. The UI system (order key 450)
/// feeds it every frame, after input sampled: each touch under its finger id
/// and the mouse under -1, -2, -3 (`ProcessPointer` does the same for tests
/// and tools). The UI is hit-tested before the world:
///
/// - The hit is the topmost raycast-target graphic under the pointer:
///   canvases from the highest sorting order down, inside a canvas the
///   element drawn last first.
/// - A press sends `OnPointerDown` to the nearest object, from the hit up its
///   parents, with a down handler; that object (or the nearest click
///   handler, if no object handles downs) takes the press. A release sends it
///   `OnPointerUp`, and `OnPointerClick` when the click handler under the
///   release is the same object. Moving more than `pixelDragThreshold` while
///   pressed starts a drag (`OnBeginDrag`, `OnDrag` on each move,
///   `OnEndDrag` at the release) on the nearest drag handler of the press.
/// - `IsPointerOverGameObject(id)` is true while that pointer's last
///   position hit a UI element; the game's touch handling then swallows the
///   press. It is answered from this frame's processing, so a press is
///   swallowed in the frame it begins.
/// - Handlers whose object is destroyed are not called; a handler that
///   throws is logged and the next event goes on.

#include <map>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine {

enum class PointerPhase { Hover, Down, Held, Up, Cancel };

class EventSystem : public Component {
 public:
  /// Pixels a pressed pointer moves before a drag starts.
  int pixelDragThreshold = 10;

  static void Describe(Fields<EventSystem>& f);

  /// The event system enabled last that is still enabled, or null.
  [[nodiscard]] static EventSystem* current();

  /// Mouse pointer (-1) by default.
  [[nodiscard]] bool IsPointerOverGameObject(int pointerId = -1) const;
  /// The objects of the UI elements under a screen point, topmost first.
  [[nodiscard]] std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
  /// Feeds one pointer for this frame.
  void ProcessPointer(int pointerId, Vector2 position, PointerPhase phase);
  /// Forgets pointers that were not fed this frame (the UI system calls it).
  void EndPointerFrame();

  [[nodiscard]] GameObject* currentSelectedGameObject() const { return _selected.Get(); }
  void SetSelectedGameObject(GameObject* object) { _selected = object; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
    bool over = false;
    bool seen = false;
  };
  std::map<int, PointerState> _pointers;
  Handle<GameObject> _selected;
};

}  // namespace engine
