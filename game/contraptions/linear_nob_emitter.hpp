#pragma once
/// The knobs dragged on a plane: `LinearNob_Emitter`, a handle sliding on the
/// rail from `limitMin` (value 0) to `limitMax` (100), and
/// `LinearNobPlan_Emitter`, a lever dragged up and down (the slot machine's).
/// Both keep the plane through their start position facing their backward
/// axis, meet each drag record's ray with it (a white debug line shows the
/// ray and a cross the point, debug_marks.hpp), and
/// ignore a record whose ray misses the plane from the front: nothing moves,
/// receivers are not told and the last position stays. Both write "Press "
/// and "Release " with their object's name to the log.
///
/// The handle keeps the distance between finger and handle taken at the
/// press (`dragOffset`, 0 when the press ray misses), so it does not jump.
/// Its drags send the value and its change since the last record. The first
/// change after being still fires `onBeginDrag`; 0.3 s without change, or
/// the release, fire `onEndDrag` once. Release sends `OnRelease(nobValue)`,
/// then may set `nobValue` to `valueToResetOnRelease` without moving the
/// handle or telling receivers, and fires `onRelease`.
///
/// The lever sends each record's vertical travel as the change, with the
/// previous record's travel as the value; release sends `OnRelease(0)` and
/// has `slotMachine` apply its result.

#include <optional>
#include <vector>

#include "engine/routines/routine.hpp"
#include "engine/scene/world_hash.hpp"
#include "game/contraptions/receivers.hpp"
#include "game/decoration/slot_machine.hpp"
#include "toolkit/playback/selector.hpp"
#include "toolkit/touch/touchable.hpp"

namespace Oskavel::TumboKruffel {

/// The plane a dragged knob moves on, fixed when the knob starts.
struct DragPlane {
  engine::Vector3 _initialPosition{0, 0, 0};
  engine::Vector3 _initialBackward{0, 0, 1};

  /// Takes the owner's world position and the opposite of its forward axis.
  void Take(const engine::Transform& t);
  /// Where `ray` meets the plane from the front, with a debug line and cross;
  /// none when it runs parallel to the plane or comes from behind.
  [[nodiscard]] std::optional<engine::Vector3> Hit(const engine::Ray& ray) const;
};

class LinearNob_Emitter : public engine::MonoBehaviour, public Tools::IDragable, public DragPlane {
 public:
  /// Seconds a handle stays still before its drag ends.
  static constexpr float kStillTime = 0.3f;

  std::vector<engine::Handle<Nob_Receiver>> receivers;
  engine::Handle<engine::Transform> limitMin;
  engine::Handle<engine::Transform> limitMax;
  float nobValue = 0;
  bool resetValueOnRelease = false;
  float valueToResetOnRelease = 0;
  std::vector<Tools::Selector> onBeginDrag;
  std::vector<Tools::Selector> onEndDrag;
  std::vector<Tools::Selector> onRelease;
  /// Run-time state.
  int idInteraction = 0;
  float timer = 0;
  float dragOffset = 0;
  bool _isDragEnable = false;
  float _lastLerpPosition = 0;
  bool _startedDrag = false;

  static void Describe(engine::Fields<LinearNob_Emitter>& f);

  /// Raises `engine::NotImplementedError`.
  [[nodiscard]] int IdInterraction() const override;
  /// Always true.
  [[nodiscard]] bool Enabled() const override { return true; }
  /// Raises `engine::NotImplementedError`.
  void Enabled(bool value) override;
  void OnPress(Tools::PointerData& pe) override;
  void OnDrag(Tools::PointerData& pe) override;
  void OnRelease(Tools::PointerData& pe) override;

  void Start() override;
  void HashState(engine::StateHasher& hash) const override;

 private:
  /// Rail parameter of a world point: 0 at `limitMin`, 1 at `limitMax`.
  [[nodiscard]] float RailParameter(engine::Vector3 p) const;
  /// The finger's rail position less `dragOffset`, in 0..1; none on a miss.
  [[nodiscard]] std::optional<float> FingerProjection(const Tools::PointerData& pe) const;
  void Place(float t);
  void EndDrag();
  engine::Routine StopWatch();

  engine::RoutineHandle _stopWatch;
};

class LinearNobPlan_Emitter : public engine::MonoBehaviour, public Tools::IDragable, public DragPlane {
 public:
  std::vector<engine::Handle<Nob_Receiver>> receivers;
  engine::Handle<SlotMachine> slotMachine;
  /// The previous record's vertical travel.
  float nobValue = 0;
  /// Run-time state.
  int idInteraction = 0;
  bool _isDragEnable = false;
  engine::Vector3 _lastPosition{0, 0, 0};
  bool _enabled = true;

  static void Describe(engine::Fields<LinearNobPlan_Emitter>& f);

  /// Raises `engine::NotImplementedError`.
  [[nodiscard]] int IdInterraction() const override;
  [[nodiscard]] bool Enabled() const override { return _enabled; }
  void Enabled(bool value) override { _enabled = value; }
  void OnPress(Tools::PointerData& pe) override;
  void OnDrag(Tools::PointerData& pe) override;
  void OnRelease(Tools::PointerData& pe) override;

  void Start() override;
  void HashState(engine::StateHasher& hash) const override;
};

}  // namespace Oskavel::TumboKruffel
