/*
 * Lets a button sit inside a draggable container and share pointer events with it. A press arms a
 * timer, and holding long enough without a drag starts the button's own drag event. A drag that
 * begins earlier goes either to the button or to the container, as isMoveDrag decides, and the
 * flags set there steer the later drag events.
 */
#include "toolkit/touch/button_repeatable.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/core/game_actions.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(ButtonRepeatable, "Oskavel.Tools.ButtonRepeatable");

void ButtonRepeatable::Describe(engine::Fields<ButtonRepeatable>& f) {
  f.Inherit<engine::Button>();
  f.Add("onPointerDown", &ButtonRepeatable::onPointerDown).Add("onPointerUp", &ButtonRepeatable::onPointerUp);
  f.Add("onPointerExit", &ButtonRepeatable::onPointerExit).Add("onBeginDrag", &ButtonRepeatable::onBeginDrag);
  f.Add("hoverIsPress", &ButtonRepeatable::hoverIsPress)
      .Add("unhoverIsRelease", &ButtonRepeatable::unhoverIsRelease);
  f.Add("delay", &ButtonRepeatable::delay);
}

void ButtonRepeatable::Start() {
  // The search starts at the parent, so the button's own object is left out, and the nearest
  // ancestor with a drag handler wins.
  for (const engine::Transform* at = transform().parent(); at != nullptr; at = at->parent()) {
    for (engine::Component* c : at->gameObject().GetComponents<engine::Component>()) {
      if (dynamic_cast<engine::IDragHandler*>(c) != nullptr) {
        container = c;
        return;
      }
    }
  }
}

void ButtonRepeatable::Press(engine::PointerEventData& data) {
  pressed = true;
  timerDone = false;
  PointerID = data.pointerId;
  engine::Button::OnPointerDown(data);
  onPointerDown.Invoke();
  if (container.Get() == nullptr || delay < 0) return;
  // Release leaves the timer running, so a quick second press must stop the old one, or it would
  // fire too early for the new press.
  if (CoroutineHolder* holder = CoroutineHolder::Instance()) holder->StopCoroutine(_timer);
  _timer = CoroutineHolder::HoldCoroutine(
      GameActions::Timer(delay,
                         [self = engine::Handle<ButtonRepeatable>(this)] {
                           // The timer runs on the CoroutineHolder and may outlast the button,
                           // hence the handle and this lookup.
                           ButtonRepeatable* me = self.Get();
                           if (me == nullptr) return;
                           me->_timer.Reset();
                           // The hold counts only if the pointer is still down and no drag has
                           // begun on either side.
                           if (!me->pressed || me->buttonDrag || me->dragContainer) return;
                           // Stays set until the next press, so OnBeginDrag ignores a drag that
                           // follows the hold. The EndDrag call below passes no event and so only
                           // clears the drag flags.
                           me->timerDone = true;
                           me->onBeginDrag.Invoke();
                           me->EndDrag(nullptr);
                         }),
      engine::Handle<engine::Component>(this));
}

void ButtonRepeatable::Release(engine::PointerEventData& data) {
  engine::Button::OnPointerUp(data);
  onPointerUp.Invoke();
  // Cleared last, so the listeners above run while the button still counts as pressed.
  pressed = false;
}

void ButtonRepeatable::OnPointerDown(engine::PointerEventData& data) {
  if (IsInteractable()) Press(data);
}

void ButtonRepeatable::OnPointerUp(engine::PointerEventData& data) {
  if (IsInteractable()) Release(data);
}

void ButtonRepeatable::OnPointerEnter(engine::PointerEventData& data) {
  if (ContainerDragged() || !IsInteractable()) return;
  engine::Button::OnPointerEnter(data);
  // A hover press takes the full press path, including the hold timer.
  if (hoverIsPress) Press(data);
}

void ButtonRepeatable::OnPointerExit(engine::PointerEventData& data) {
  if (ContainerDragged() || !IsInteractable()) return;
  engine::Button::OnPointerExit(data);
  onPointerExit.Invoke();
  if (unhoverIsRelease) Release(data);
}

void ButtonRepeatable::OnPointerClick(engine::PointerEventData& data) {
  if (!ContainerDragged() && IsInteractable()) engine::Button::OnPointerClick(data);
}

void ButtonRepeatable::OnBeginDrag(engine::PointerEventData& data) {
  if (!IsInteractable() || timerDone) return;
  // Without an isMoveDrag function every drag goes to the container.
  if (isMoveDrag && isMoveDrag(data)) {
    buttonDrag = true;
    onBeginDrag.Invoke();
    return;
  }
  dragContainer = true;
  // The container was picked for handling drags alone, so its begin and end handlers are looked up
  // separately and may be absent.
  if (auto* begin = dynamic_cast<engine::IBeginDragHandler*>(container.Get())) begin->OnBeginDrag(data);
}

void ButtonRepeatable::OnDrag(engine::PointerEventData& data) {
  // A drag taken by the button itself leaves this flag false and is not passed on.
  if (!dragContainer) return;
  if (auto* drag = dynamic_cast<engine::IDragHandler*>(container.Get())) drag->OnDrag(data);
}

void ButtonRepeatable::OnEndDrag(engine::PointerEventData& data) {
  if (IsInteractable()) EndDrag(&data);
}

void ButtonRepeatable::EndDrag(engine::PointerEventData* data) {
  // The container hears of the end only if it was given the drag and there is an event to pass;
  // the flags are cleared either way.
  if (dragContainer && data != nullptr) {
    if (auto* end = dynamic_cast<engine::IEndDragHandler*>(container.Get())) end->OnEndDrag(*data);
  }
  dragContainer = false;
  buttonDrag = false;
}

}  // namespace Oskavel::Tools
