/*
 * Runs a sample, dispatch and record cycle that carries touches and mouse buttons to touchables.
 * The routine fills cachedDatas through UpdateInputsData; at the end of the frame Dispatch empties
 * it, sending presses through PointerDown into the 2D and 3D searches and the other records to
 * OnDrag and OnRelease. Press joins touchables to those two lists, which is how later drags and
 * releases find them. backupInput carries positions over to the next sample, and numInput holds
 * the counts behind the IsInput queries.
 */
#include "toolkit/touch/touch_event_manager.hpp"

#include <glm/geometric.hpp>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/ui/event_system.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace Oskavel::Tools {
namespace {

using engine::Vector2;
using engine::Vector3;

std::vector<ITouchable*> TouchablesOf(const engine::GameObject& object) {
  return object.GetComponents<ITouchable>();
}

engine::Transform* ParentOf(const engine::GameObject& object) { return object.transform().parent(); }

}  // namespace

TUMBO_COMPONENT(TouchEventManager, "Oskavel.Tools.TouchEventManager");

void TouchEventManager::Describe(engine::Fields<TouchEventManager>& f) {
  f.Add("triggerTouchable", &TouchEventManager::triggerTouchable)
      .Add("multipleTouch", &TouchEventManager::multipleTouch)
      .Add("range", &TouchEventManager::range)
      .Add("deadZone", &TouchEventManager::deadZone)
      .Add("bubbleTouch", &TouchEventManager::bubbleTouch)
      .Add("backFace", &TouchEventManager::backFace)
      .Add("showRayCastAsGizmo", &TouchEventManager::showRayCastAsGizmo);
}

void TouchEventManager::OnEnable() { Launch(); }

void TouchEventManager::Launch() {
  if (started) return;
  (void)CoroutineHolder::HoldCoroutine(RunTouchManager(), engine::Handle<Component>(this));
}

// The flag is set after the cancel has gone out, so a release handler that calls Resume while
// being cancelled does not undo the pause.
void TouchEventManager::Pause() {
  ResetAll();
  paused = true;
}

// Only asks for the end: the routine sees the flag at the top of its loop and clears it there.
void TouchEventManager::Abort() {
  ResetAll();
  abort = true;
}

// Calls PointerUp directly instead of queueing a record, so the cancel arrives at once and is not
// counted in numInput.
void TouchEventManager::ReleaseAll() {
  if (OnRelease.empty()) return;
  PointerData cancel({0, 0}, TypeEvent::Cancel, -1);
  PointerUp(cancel);
}

void TouchEventManager::ResetAll() {
  ReleaseAll();
  // Counts go to zero but the keys stay, because Dispatch refreshes only types that already have
  // an entry.
  for (auto& [type, count] : numInput) count = 0;
}

engine::Routine TouchEventManager::RunTouchManager() {
  if (started) co_return;
  started = true;
  // Read once per start: changing backFace while the routine runs has no effect until the next
  // launch.
  engine::Physics::SetQueriesHitBackfaces(backFace);
  // Seeds the recorded positions so that the first held sample has something to be compared with.
  UpdateLastInputPosition();
  while (true) {
    if (abort) {
      // All three flags are reset together, so a later Launch finds started false and begins
      // unpaused.
      abort = false;
      started = false;
      paused = false;
      co_return;
    }
    co_await engine::NextFrame{};
    co_await engine::WaitWhile{[this] { return paused; }};
    UpdateInputsData();
    co_await engine::EndOfFrame{};
    // Tested again because a pause can begin between sampling and the end of the frame; the
    // records then stay in cachedDatas.
    if (!paused) {
      Dispatch();
      UpdateLastInputPosition();
    }
  }
}

void TouchEventManager::Sample(Vector2 position, TypeEvent type, int id) {
  // Every sampled type keeps a count, as the per-frame queries read them.
  numInput.try_emplace(type, 0);
  PointerData& data = cachedDatas.emplace_back(position, type, id);
  if (const engine::Camera* camera = engine::Camera::main())
    data.Ray = camera->ScreenPointToRay({position, 0});
}

// The distance is measured from the position recorded at the last dispatch, not from the press.
// With deadZone 20 and (100, 100) recorded, (112, 116) is exactly 20 away and gives Stay, while
// (115, 120) is 25 away and gives Drag. A pointer creeping 15 pixels each frame therefore keeps
// giving Stay.
TouchEventManager::TypeEvent TouchEventManager::Held(int id, Vector2 position) {
  const auto it = backupInput.find(id);
  if (it == backupInput.end()) {
    backupInput[id] = {position, 0};
    return TypeEvent::Drag;
  }
  return glm::distance(position, Vector2(it->second)) <= deadZone ? TypeEvent::Stay : TypeEvent::Drag;
}

void TouchEventManager::UpdateInputsData() {
  bool fingerZero = false;
  for (const engine::Touch& touch : engine::Input::touches()) {
    const int id = touch.fingerId;
    const Vector2 position(GetInputPosition(id));
    TypeEvent type = TypeEvent::Cancel;
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        type = TypeEvent::Press;
        break;
      case engine::TouchPhase::Moved:
        type = Held(id, position);
        break;
      case engine::TouchPhase::Stationary:
        type = TypeEvent::Stay;
        break;
      case engine::TouchPhase::Ended:
        type = TypeEvent::Release;
        break;
      case engine::TouchPhase::Canceled:
        type = TypeEvent::Cancel;
        break;
    }
    Sample(position, type, id);
    fingerZero = fingerZero || id == 0;
  }
  // Past this point no touch has finger id 0, so GetInputPosition(0) below falls through to the
  // mouse position.
  if (fingerZero) return;
  const Vector2 mouse(GetInputPosition(0));
  for (int button = 0; button < 3; ++button) {
    const int id = -(button + 1);
    if (engine::Input::GetMouseButtonDown(button)) {
      Sample(mouse, TypeEvent::Press, id);
    } else if (engine::Input::GetMouseButtonUp(button)) {
      Sample(mouse, TypeEvent::Release, id);
    } else if (engine::Input::GetMouseButton(button)) {
      Sample(mouse, Held(id, mouse), id);
    }
  }
}

void TouchEventManager::Dispatch() {
  // Handlers may pause, release or sample again: dispatch what is pending now.
  std::vector<PointerData> records;
  // The swap also leaves cachedDatas empty, so anything sampled from now on waits for the next
  // dispatch.
  records.swap(cachedDatas);
  std::map<TypeEvent, int> counts;
  for (PointerData& record : records) {
    ++counts[record.Type()];
    switch (record.Type()) {
      case TypeEvent::Release:
      case TypeEvent::Cancel:
        PointerUp(record);
        break;
      case TypeEvent::Drag:
      case TypeEvent::Stay:
        PointerStay(record);
        break;
      case TypeEvent::Press:
        PointerDown(record);
        break;
      case TypeEvent::ForcePress:
        break;
    }
  }
  // Written after the handlers ran, so a handler that asks IsInputDown still reads the earlier
  // counts. Indexing counts yields 0 for a type absent this time: two presses and one drag give
  // Press 2, Drag 1 and, if a release was ever sampled, Release 0.
  for (auto& [type, count] : numInput) count = counts[type];
}

// Entries of lifted fingers are kept and overwritten when the id returns. A finger that has just
// landed is recorded here too, so its first move is measured from where it was pressed.
void TouchEventManager::UpdateLastInputPosition() {
  for (const engine::Touch& touch : engine::Input::touches())
    backupInput[touch.fingerId] = {touch.position, 0};
  const Vector3 mouse = engine::Input::mousePosition();
  for (int id = -1; id >= -3; --id) backupInput[id] = mouse;
}

Vector3 TouchEventManager::GetInputPosition(int pointerID) {
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.fingerId == pointerID) return {touch.position, 0};
  }
  return engine::Input::mousePosition();
}

Vector3 TouchEventManager::lastInputOnWorld() const {
  const std::vector<engine::Touch>& touches = engine::Input::touches();
  if (!touches.empty()) {
    if (const auto it = backupInput.find(touches.back().fingerId); it != backupInput.end()) return it->second;
  }
  return GetInputPosition(0);
}

bool TouchEventManager::IsPointerOverUI(int pointerID) {
  engine::EventSystem* system = engine::EventSystem::current();
  // Falls back to the system added by an earlier call, so a second one is not added while that one
  // lives, even if current() reports none.
  if (system == nullptr) system = _currentSystem.Get();
  if (system == nullptr) {
    system = gameObject().AddComponent<engine::EventSystem>();
    _currentSystem = system;
  }
  return system->IsPointerOverGameObject(pointerID);
}

int TouchEventManager::Count(TypeEvent type) const {
  const auto it = numInput.find(type);
  return it == numInput.end() ? 0 : it->second;
}

bool TouchEventManager::Searches(TouchRange bit) const {
  // Both is 17, so it passes for 1 and for 16; Dimension_2 alone gives 1 & 16 = 0 and skips the 3D
  // search.
  return (static_cast<int32_t>(range) & static_cast<int32_t>(bit)) != 0;
}

void TouchEventManager::PointerDown(PointerData& data) {
  if (IsPointerOverUI(data.IdPointer())) return;
  // A zero ray (no main camera) meets nothing.
  if (data.Ray.direction == Vector3(0, 0, 0)) return;
  // Each search ends on its own: with Both, a press handled in 2D is still offered to the 3D
  // colliders.
  if (Searches(TouchRange::Dimension_2)) Search2D(data);
  if (Searches(TouchRange::Dimension_3)) Search3D(data);
}

void TouchEventManager::Search2D(PointerData& data) {
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::GetRayIntersectionAll(data.Ray.origin, data.Ray.direction)) {
    const engine::Collider2D* collider = hit.collider.Get();
    // The hits were gathered before any handler ran, so an OnPress from a nearer hit may have
    // deleted this collider.
    if (collider == nullptr || (collider->isTrigger && !triggerTouchable)) continue;
    data.HitPosition = {hit.point, 0};
    data.HitNormal = {hit.normal, 0};
    const engine::GameObject* node = &collider->gameObject();
    std::vector<ITouchable*> candidates = TouchablesOf(*node);
    bool handled = ProcessTouches(&candidates, data);
    // Climbs whenever nothing was pressed, which includes objects whose touchables are all
    // disabled or threw. Without bubbleTouch, such a hit is passed over and the next one is tried.
    while (!handled && bubbleTouch) {
      engine::Transform* parent = ParentOf(*node);
      if (parent == nullptr) {
        // A chain without touchables counts as handled: 2D colliders occlude.
        handled = ProcessTouches(nullptr, data);
        break;
      }
      node = &parent->gameObject();
      candidates = TouchablesOf(*node);
      handled = ProcessTouches(&candidates, data);
    }
    if (handled && !multipleTouch) return;
  }
}

// Works like Search2D with two differences: disabled colliders are skipped, and a chain that
// reaches the root unhandled does not block the ray.
void TouchEventManager::Search3D(PointerData& data) {
  for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(data.Ray.origin, data.Ray.direction)) {
    const engine::Collider* collider = hit.collider.Get();
    if (collider == nullptr || !collider->enabled() || (collider->isTrigger && !triggerTouchable)) continue;
    data.HitPosition = hit.point;
    data.HitNormal = hit.normal;
    const engine::GameObject* node = &collider->gameObject();
    std::vector<ITouchable*> candidates = TouchablesOf(*node);
    bool handled = ProcessTouches(&candidates, data);
    while (!handled && bubbleTouch) {
      engine::Transform* parent = ParentOf(*node);
      // Leaves handled false, so the loop goes on to the next farther hit.
      if (parent == nullptr) break;
      node = &parent->gameObject();
      candidates = TouchablesOf(*node);
      handled = ProcessTouches(&candidates, data);
    }
    if (handled && !multipleTouch) return;
  }
}

bool TouchEventManager::ProcessTouches(const std::vector<ITouchable*>* pTouch, PointerData& data) {
  if (pTouch == nullptr) return true;
  bool pressed = false;
  for (ITouchable* touchable : *pTouch) {
    // ITouchable does not derive from Component, so this casts across the object to reach the
    // component's own flag; both switches must be on.
    const auto* component = dynamic_cast<const engine::Component*>(touchable);
    if (!touchable->Enabled() || component == nullptr || !component->enabled()) continue;
    // Press stands before the or so that it runs for each enabled touchable; in the other order,
    // the first success would skip the rest.
    pressed = Press(*touchable, data) || pressed;
  }
  return pressed;
}

void TouchEventManager::RegisterTouch(ITouchable* pTouch, PointerData& data) {
  if (pTouch == nullptr || !pTouch->Enabled()) return;
  (void)Press(*pTouch, data);
}

bool TouchEventManager::Press(ITouchable& touchable, PointerData& data) {
  auto* release = dynamic_cast<ITouchableAndRelease*>(&touchable);
  auto* drag = dynamic_cast<IDragable*>(&touchable);
  // Joined before OnPress so that the handler can already remove itself there, for instance when
  // its interaction ends at once. A draggable is also a release touchable and so enters both
  // lists.
  if (release != nullptr) OnRelease.Add(PointerHandler::Release(*release));
  if (drag != nullptr) OnDrag.Add(PointerHandler::Drag(*drag));
  try {
    touchable.OnPress(data);
    return true;
  } catch (const std::exception& e) {
    const auto* component = dynamic_cast<const engine::Component*>(&touchable);
    engine::Log::Error("OnPress failed on " + (component ? component->name() : std::string("?")) + ": " +
                       e.what());
  }
  // Removal takes the last equal entry, which undoes this press only: a touchable already listed
  // once goes to two entries and back to one, keeping its earlier press.
  if (release != nullptr) OnRelease.Remove(PointerHandler::Release(*release));
  if (drag != nullptr) OnDrag.Remove(PointerHandler::Drag(*drag));
  return false;
}

}  // namespace Oskavel::Tools
