/*
 * Hit-tests each pointer against the canvases and turns its phases into handler calls.
 * ProcessPointer updates the state kept under the pointer's id, sends exit and enter, then handles
 * press, drag or release. FindHandler picks one receiving object by walking up from the hit, and
 * Send calls the matching components on that object alone. EndPointerFrame must follow once the
 * frame's pointers have been fed, since it clears the `seen` marks and drops idle entries.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void EventSystem::Describe(Fields<EventSystem>& f) {
  f.Add("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}
TUMBO_COMPONENT(engine::EventSystem, "EventSystem");

namespace {

UiSystem* System() {
  World* world = World::Current();
  return world != nullptr ? world->GetSystem<UiSystem>() : nullptr;
}

// The nearest object from `start` up its parents with a component of
// interface I that is active and enabled.
template <class I>
std::pair<GameObject*, I*> FindHandler(GameObject* start) {
  for (Transform* t = start != nullptr ? &start->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      // Disabled components do not stop the search, so a disabled handler lets its parent's
      // handler receive the event.
      if (c == nullptr || !c->isActiveAndEnabled()) continue;
      if (auto* handler = dynamic_cast<I*>(c.get())) return {&t->gameObject(), handler};
    }
  }
  return {nullptr, nullptr};
}

// Calls `call` on every active, enabled I on `object`, isolating errors.
template <class I, class F>
void Send(GameObject* object, F call) {
  if (object == nullptr) return;
  // Handles are gathered before the first call because a handler may destroy or disable
  // components, or change the list being walked. Each one is checked again just before its call.
  std::vector<Handle<Component>> targets;
  for (const auto& c : object->components()) {
    if (c != nullptr && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr)
      targets.emplace_back(c.get());
  }
  for (const Handle<Component>& h : targets) {
    Component* c = h.Get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    try {
      call(*dynamic_cast<I*>(c));
    } catch (const std::exception& e) {
      Log::Error(std::string("UI event failed on ") + object->name + ": " + e.what());
    }
  }
}

}  // namespace

EventSystem* EventSystem::current() {
  UiSystem* s = System();
  return s != nullptr ? s->eventSystem() : nullptr;
}

void EventSystem::OnEnable() {
  if (UiSystem* s = System()) s->AddEventSystem(*this);
}

void EventSystem::OnDisable() {
  if (UiSystem* s = System()) s->RemoveEventSystem(*this);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Uses find rather than operator[], so asking about an unknown pointer gives false and creates
  // no entry.
  const auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.over;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) const {
  std::vector<GameObject*> hits;
  UiSystem* s = System();
  if (s == nullptr) return hits;
  std::vector<Canvas*> canvases = s->rootCanvases();
  // Both loops run backwards to put the topmost first: for canvases A, B where B holds x, y, the
  // hits are tested as y, x, then A's.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const std::vector<Graphic*> graphics = (*c)->graphics();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if ((*g)->Raycast(p)) hits.push_back(&(*g)->gameObject());
    }
  }
  return hits;
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, PointerPhase phase) {
  PointerState& state = _pointers[pointerId];
  PointerEventData& d = state.data;
  d.pointerId = pointerId;
  // Must be computed before `position` is overwritten. A new entry has no earlier position, so its
  // delta is zero instead of a jump from the default one.
  d.delta = state.seen || state.pressed ? position - d.position : Vector2{0, 0};
  d.position = position;
  state.seen = true;
  const std::vector<GameObject*> hits = RaycastAll(position);
  GameObject* hit = hits.empty() ? nullptr : hits.front();
  // Set from the raw hit, so a graphic without handlers still counts as UI under the pointer.
  state.over = hit != nullptr;

  // Enter and exit follow the object under the pointer.
  GameObject* enter = FindHandler<IPointerEnterHandler>(hit).first;
  // A lifted touch (id 0 or more) is over nothing, so its object gets an exit; the mouse, with
  // negative ids, goes on hovering.
  if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) enter = pointerId >= 0 ? nullptr : enter;
  if (enter != d.pointerEnter.Get()) {
    // Exit goes out before `pointerEnter` changes, so its handlers still see the object being
    // left; enter handlers see the new one.
    Send<IPointerExitHandler>(d.pointerEnter.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    d.pointerEnter = enter;
    Send<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
  }

  switch (phase) {
    case PointerPhase::Down: {
      state.pressed = true;
      d.pressPosition = position;
      d.dragging = false;
      GameObject* press = FindHandler<IPointerDownHandler>(hit).first;
      Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
      if (press == nullptr) press = FindHandler<IPointerClickHandler>(hit).first;
      d.pointerPress = press;
      // Looked up apart from the press, so a button inside a scrolling parent can take the press
      // while the parent takes the drag.
      d.pointerDrag = FindHandler<IDragHandler>(hit).first;
      break;
    }
    case PointerPhase::Held:
      if (!state.pressed) break;
      // Distance is measured from the press, so slow movement adds up. The comparison is strict:
      // at a threshold of 10, a move of (6, 8) has length 10 and does not start a drag, while (8,
      // 8), about 11.3, does.
      if (!d.dragging && d.pointerDrag &&
          glm::length(position - d.pressPosition) > static_cast<float>(pixelDragThreshold)) {
        d.dragging = true;
        Send<IBeginDragHandler>(d.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      }
      if (d.dragging && d.delta != Vector2{0, 0}) {
        Send<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
      }
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      if (!state.pressed) break;
      state.pressed = false;
      GameObject* press = d.pointerPress.Get();
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      // Cancel still sends the up and end-drag events but never a click. `dragging` is cleared
      // only afterwards, so up and click handlers can tell that a drag took place.
      if (phase == PointerPhase::Up && press != nullptr &&
          FindHandler<IPointerClickHandler>(hit).first == press) {
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
      }
      if (d.dragging) Send<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
      d.dragging = false;
      d.pointerPress = nullptr;
      d.pointerDrag = nullptr;
      break;
    }
    case PointerPhase::Hover:
      break;
  }
}

void EventSystem::EndPointerFrame() {
  for (auto it = _pointers.begin(); it != _pointers.end();) {
    // A touch released this frame is still marked seen and survives this pass; unfed in the next
    // frame, it is erased then. A pressed pointer is kept even when it was not fed.
    if (!it->second.seen && !it->second.pressed) {
      it = _pointers.erase(it);
    } else {
      it->second.seen = false;
      ++it;
    }
  }
}

}  // namespace engine
