#pragma once
/// `ButtonRepeatable`: a UI button inside a scrolling container. A drag on
/// it scrolls the container (the nearest ancestor that handles drags); a
/// hold of `delay` seconds without a drag turns into `onBeginDrag` of the
/// button itself; a click counts only when the container is not being
/// dragged. `isMoveDrag`, when its owner sets it, picks drags that move the
/// button instead (`onBeginDrag`). Enter and exit can count as press and
/// release (`hoverIsPress`, `unhoverIsRelease`).

#include <functional>

#include "engine/routines/routine.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/selectable.hpp"

namespace Oskavel::Tools {

class ButtonRepeatable : public engine::Button,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
 public:
  engine::Event<> onPointerDown;
  engine::Event<> onPointerUp;
  engine::Event<> onPointerExit;
  engine::Event<> onBeginDrag;
  bool hoverIsPress = false;
  bool unhoverIsRelease = false;
  int PointerID = 0;
  /// The nearest ancestor's drag handler, found at start.
  engine::Handle<engine::Component> container;
  std::function<bool(const engine::PointerEventData&)> isMoveDrag;
  float delay = 0.1f;
  bool pressed = false;
  bool timerDone = false;
  bool dragContainer = false;
  bool buttonDrag = false;

  void Start() override;
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnPointerEnter(engine::PointerEventData& data) override;
  void OnPointerExit(engine::PointerEventData& data) override;
  void OnPointerClick(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  static void Describe(engine::Fields<ButtonRepeatable>& f);

 private:
  /// True while the container is being dragged through this button.
  [[nodiscard]] bool ContainerDragged() const { return dragContainer; }
  void Press(engine::PointerEventData& data);
  void Release(engine::PointerEventData& data);
  void EndDrag(engine::PointerEventData* data);

  engine::RoutineHandle _timer;
};

}  // namespace Oskavel::Tools
