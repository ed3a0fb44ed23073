/*
 * Drives the UI once per frame in two steps. BeginFrame lays out the groups and passes touches or
 * the mouse to the event system; Render lays out again, gathers geometry from the root canvases
 * into one mesh and draws it. Canvases and event systems register themselves here as plain
 * pointers and must be removed before they go away.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/render/display.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"

namespace engine {

TUMBO_WORLD_SYSTEM(engine::UiSystem, 450);

void UiSystem::AddCanvas(Canvas& c) {
  if (std::find(_canvases.begin(), _canvases.end(), &c) == _canvases.end()) _canvases.push_back(&c);
}
void UiSystem::RemoveCanvas(Canvas& c) { std::erase(_canvases, &c); }
void UiSystem::AddEventSystem(EventSystem& e) {
  // Adding one that is already listed moves it to the end.
  std::erase(_eventSystems, &e);
  _eventSystems.push_back(&e);
}
void UiSystem::RemoveEventSystem(EventSystem& e) { std::erase(_eventSystems, &e); }

// Nested canvases are left out, as their graphics are reached through the root. The stable sort
// keeps canvases of equal sortingOrder in the order they were added.
std::vector<Canvas*> UiSystem::rootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : _canvases) {
    if (c->isRootCanvas()) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void UiSystem::Layout() {
  for (Canvas* c : rootCanvases()) {
    // Parents first, so a group sizes children from an up-to-date rectangle.
    for (LayoutGroup* g : c->gameObject().GetComponentsInChildren<LayoutGroup>()) {
      if (g->isActiveAndEnabled()) g->SetLayout();
    }
  }
}

void UiSystem::BeginFrame(World&) {
  // Hit tests read the rectangles, so the layout has to be current before pointers are processed.
  Layout();
  EventSystem* events = eventSystem();
  if (events == nullptr) return;
  const auto phaseOf = [](TouchPhase p) {
    switch (p) {
      case TouchPhase::Began:
        return PointerPhase::Down;
      case TouchPhase::Ended:
        return PointerPhase::Up;
      case TouchPhase::Canceled:
        return PointerPhase::Cancel;
      default:
        return PointerPhase::Held;
    }
  };
  for (const Touch& t : Input::touches()) events->ProcessPointer(t.fingerId, t.position, phaseOf(t.phase));
  // The mouse is read only while there are no touches. Buttons 0, 1 and 2 become pointer ids -1,
  // -2 and -3, apart from finger ids, which start at 0.
  if (Input::touches().empty()) {
    const Vector2 mouse{Input::mousePosition()};
    for (int b = 0; b < 3; ++b) {
      // Down and Up are tested before Held, so the frame of a press or release is reported as
      // such.
      const PointerPhase phase = Input::GetMouseButtonDown(b) ? PointerPhase::Down
                                 : Input::GetMouseButtonUp(b) ? PointerPhase::Up
                                 : Input::GetMouseButton(b)   ? PointerPhase::Held
                                                              : PointerPhase::Hover;
      // The hover of buttons other than the left one adds nothing.
      if (b == 0 || phase != PointerPhase::Hover) events->ProcessPointer(-(b + 1), mouse, phase);
    }
  }
  events->EndPointerFrame();
}

void UiSystem::Render(World&) { DrawCanvases(); }

void UiSystem::DrawCanvases() {
  Display* display = Display::current();
  if (display == nullptr) return;
  // Repeated because objects may have changed since BeginFrame.
  Layout();
  _mesh.Clear();
  for (Canvas* c : rootCanvases()) {
    // Later quads are drawn over earlier ones, so a higher sortingOrder ends up in front.
    for (Graphic* g : c->graphics()) g->Populate(_mesh);
  }
  _mesh.Draw(display->graphics(), display->width(), display->height());
}

}  // namespace engine
