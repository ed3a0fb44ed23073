#pragma once
/// `TouchEventManager`: turns every pointer into press, drag and release
/// calls on touchable components, once per frame.
///
/// Its routine `RunTouchManager` runs on the routine runner and ends with the
/// manager. Each frame, in the routine phase (world.hpp), it samples every
/// touch (then the mouse buttons 0, 1, 2 as ids −1, −2, −3, unless finger 0
/// is down) into `PointerData` records, each with the main camera's ray; at
/// the end of the same frame it dispatches them in the order they were
/// sampled: `Press` to the press search, `Drag` and `Stay` to `OnDrag`,
/// `Release` and `Cancel` to `OnRelease`; then it records every pointer's
/// position, which the next sample's dead-zone test compares against.
///
/// A press over the UI (the event system's pointer-over test) is swallowed.
/// Otherwise the ray is cast against 2D colliders (`range` bit 1) and then 3D
/// colliders (bit 16), nearest hit first; trigger colliders only with
/// `triggerTouchable`; each hit offers the press to the enabled touchables of
/// its object (climbing parents with `bubbleTouch`); the first handled hit
/// ends the search unless `multipleTouch`. A 2D chain that reaches the root
/// without a touchable counts as handled. Without a main camera records carry
/// a zero ray and presses hit nothing.
///
/// An offered touchable joins `OnRelease` (and `OnDrag` when draggable)
/// before its `OnPress`. A press handler that throws is logged with its
/// object's name, its just-joined handlers leave the lists, and the search
/// goes on. Drag and release handlers are called on a snapshot, and one that
/// throws leaves its list (pointer_handlers.hpp).
///
/// While paused nothing is sampled, dispatched or recorded; records sampled
/// in the frame in which the pause began are dispatched with the first
/// sample after `Resume`. `Pause` and `Abort` first send a `Cancel` with id −1
/// to the release handlers.

#include <map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/core/mono_singleton.hpp"
#include "toolkit/touch/pointer_data.hpp"
#include "toolkit/touch/pointer_handlers.hpp"
#include "toolkit/touch/touchable.hpp"

namespace engine {
class EventSystem;
}

namespace Oskavel::Tools {

class TouchEventManager : public MonoSingleton<TouchEventManager> {
 public:
  using TypeEvent = PointerData::TypeEvent;
  /// Which colliders the press ray searches; a bit set.
  enum class TouchRange : int32_t { Dimension_2 = 1, Dimension_3 = 16, Both = 17 };

  /// Release handlers of the pressed touchables.
  PointerHandlers OnRelease;
  /// Drag handlers of the pressed touchables.
  PointerHandlers OnDrag;

  /// Trigger colliders may receive presses.
  bool triggerTouchable = false;
  /// After a handled hit, offer the press to the farther hits too.
  bool multipleTouch = false;
  TouchRange range = TouchRange::Dimension_2;
  /// Pixels a held pointer may move in a frame and still count as `Stay`.
  float deadZone = 20;
  /// Offer a press to the parents of a hit object without touchables.
  bool bubbleTouch = false;
  /// Given to the physics' back-face switch when the routine starts.
  bool backFace = false;
  /// Kept for level content; this engine draws no debug lines.
  bool showRayCastAsGizmo = false;

  /// Last recorded screen position of every pointer id seen.
  std::map<int, engine::Vector3> backupInput;
  bool started = false;
  bool paused = false;
  bool abort = false;
  /// Records of each type dispatched in the last dispatched frame; an entry
  /// exists for every type sampled since the manager was made.
  std::map<TypeEvent, int> numInput;
  /// Records sampled and not yet dispatched, in sampling order.
  std::vector<PointerData> cachedDatas;

  static void Describe(engine::Fields<TouchEventManager>& f);

  void OnEnable() override;

  /// Starts `RunTouchManager` on the runner unless it is running.
  void Launch();
  void Pause();
  void Resume() { paused = false; }
  void Abort();
  /// Sends one `Cancel` record (id −1, position and ray zero) to the release
  /// handlers, isolated as a dispatched release is.
  void ReleaseAll();
  /// Presses one touchable directly: nothing when it is none or its
  /// `Enabled` is false (its component's flag is not read); otherwise it joins
  /// the lists and gets `OnPress`.
  void RegisterTouch(ITouchable* pTouch, PointerData& data);
  /// Whether the UI reports this pointer over an element. Adds an event
  /// system to the manager's object when the world has none.
  [[nodiscard]] bool IsPointerOverUI(int pointerID);
  /// The position (x, y, 0) of the first touch with that finger id, else the
  /// mouse position.
  [[nodiscard]] static engine::Vector3 GetInputPosition(int pointerID);
  /// The recorded position of the last touch when touches are down and it
  /// has one, else `GetInputPosition(0)`; a screen position.
  [[nodiscard]] engine::Vector3 lastInputOnWorld() const;

  [[nodiscard]] bool IsInputDown() const { return Count(TypeEvent::Press) > 0; }
  [[nodiscard]] bool IsInputDrag() const { return Count(TypeEvent::Drag) > 0; }
  [[nodiscard]] bool IsInputStay() const { return Count(TypeEvent::Stay) > 0; }
  [[nodiscard]] bool IsInputDragOrStay() const { return IsInputDrag() || IsInputStay(); }
  [[nodiscard]] bool IsInputUp() const { return Count(TypeEvent::Release) + Count(TypeEvent::Cancel) > 0; }

 protected:
  void Deinit() override { Abort(); }
  void PointerDown(PointerData& data);
  void PointerStay(PointerData& data) { OnDrag.Invoke(data); }
  void PointerUp(PointerData& data) { OnRelease.Invoke(data); }
  /// Offers a press to `pTouch`: none counts as handled, an empty list as
  /// not; true when at least one candidate was pressed.
  bool ProcessTouches(const std::vector<ITouchable*>* pTouch, PointerData& data);

 private:
  engine::Routine RunTouchManager();
  void UpdateInputsData();
  void UpdateLastInputPosition();
  void ResetAll();
  void Dispatch();
  void Sample(engine::Vector2 position, TypeEvent type, int id);
  /// `Drag` when `position` is farther than `deadZone` from the recorded one
  /// (or none is recorded, which records it), else `Stay`.
  TypeEvent Held(int id, engine::Vector2 position);
  /// Joins the handlers and presses; false (handlers left again) when
  /// `OnPress` threw.
  bool Press(ITouchable& touchable, PointerData& data);
  [[nodiscard]] int Count(TypeEvent type) const;
  [[nodiscard]] bool Searches(TouchRange bit) const;
  void Search2D(PointerData& data);
  void Search3D(PointerData& data);

  engine::Handle<engine::EventSystem> _currentSystem;
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::TouchEventManager::TouchRange> {
  using E = Oskavel::Tools::TouchEventManager::TouchRange;
  static constexpr std::pair<E, const char*> values[] = {
      {E::Dimension_2, "Dimension_2"}, {E::Dimension_3, "Dimension_3"}, {E::Both, "Both"}};
};
