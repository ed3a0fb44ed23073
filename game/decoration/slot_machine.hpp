#pragma once
/// `SlotMachine`: dresses one part of the pastry's looks (`partToSelect`).
///
/// At start it cuts its wheel's strip from `atlas` (the part's row: glitters
/// 1, decorations 0, toppings 2, counted from the top) and disables the
/// lever. The pastry (a collider of an object tagged "base") entering its
/// trigger volume, or a relayed entry, makes it occupied: a new scene object
/// "Camera Anchor" keeps the main camera's pose (each entry makes one; the
/// earlier ones stay), the lever is enabled, the camera flies in over
/// `cameraTransitionSpeed` seconds to `cameraAnchor`'s pose and
/// `orthographicSizeZoomed` (the follow camera holds still, anchored to the
/// machine), and the wheel spins by itself. Leaving or staying does nothing.
///
/// Every stop (the spin's end, a step, the lever let go) restarts the result:
/// the wheel recentres, `delayForFxToSpread` seconds later `onSelectionMade`
/// fires and the picture under the window dresses the pastry, unless it is
/// the picture applied last (`_lastSlot`, kept while the pastry is away); a
/// frame later the pastry faces the default way. The last picture removes the
/// part (`Remove`) or applies a random one of the others (`Random`). The
/// choice is remembered in the default `Patisseries` data for the menu and
/// logged as "Applying type : <part> - Element : <k>" and "\n-> with :
/// <material> - <mesh>".
///
/// `ReleaseBase` (a push button's notification, or the follow camera given a
/// target while anchored here) lets the pastry go: the lever is disabled,
/// the camera turns back and zooms out over `cameraTransitionSpeed` seconds
/// while the follow camera takes the pastry again with its follow speed
/// ramping from 0, and `onRelease` fires. The follow speed the machine found
/// when it first anchored the camera is the one every flight out ramps
/// towards and ends on exactly, also when a new entry stops the flight early
/// or the machine's object is deactivated, so visits never wear it down.
///
/// A scene or template file whose `partToSelect` is not one of the three
/// parts, or whose `atlas` is narrower than 16 pixels or lower than the rows
/// down to the part's, fails to load.

#include <memory>
#include <optional>
#include <vector>

#include "engine/animation/curve.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/texture.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/transform.hpp"
#include "game/contraptions/receivers.hpp"
#include "game/decoration/decorations.hpp"
#include "game/pastry/icollider.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class LinearNobPlan_Emitter;
class WheelScroller;

class SlotMachine : public Push_Receiver, public Tools::ICollider {
 public:
  enum class ELastSlotAction : int { Random = 0, Remove = 1 };

  Decorations::BasePart partToSelect = Decorations::BasePart::Glitter;
  ELastSlotAction lastSlotAction = ELastSlotAction::Remove;
  /// Seconds the automatic spin lasts.
  float timeRandomRotation = 0;
  /// Progress of the automatic spin over its duration.
  engine::AnimationCurve rotationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  /// Seconds between the wheel settling and the decoration being applied.
  float delayForFxToSpread = 0.5f;
  /// Not read.
  bool autoApplyDecoration = true;
  std::vector<Tools::Selector> onSelectionMade;
  std::vector<Tools::Selector> onRelease;
  engine::Handle<WheelScroller> textureMaker;
  /// The lever; enabled only while the pastry is inside.
  engine::Handle<LinearNobPlan_Emitter> wheelEmitter;
  /// The camera's close-up pose.
  engine::Handle<engine::Transform> cameraAnchor;
  /// Seconds each camera flight takes.
  float cameraTransitionSpeed = 1;
  float orthographicSizeZoomed = 1.2f;
  /// The decoration atlas: 16 columns, rows decorations, glitters, toppings
  /// from the top.
  std::shared_ptr<engine::Texture2D> atlas;

  /// Run-time state.
  engine::Handle<engine::Transform> _cameraCached;
  bool _randomDone = false;
  bool _basePresent = false;
  engine::RoutineHandle _transitionIn;
  engine::RoutineHandle _transitionOut;
  int _lastSlot = -1;
  engine::RoutineHandle _slotChange;
  engine::RoutineHandle _applying;
  /// The follow camera's speed when this machine first anchored it.
  std::optional<float> _followSpeed;

  /// A push button's notification: `ReleaseBase()`.
  void OnNotify() override { ReleaseBase(); }
  /// Lets the pastry go; nothing when it is not inside.
  virtual void ReleaseBase();
  /// Restarts the result routine: only the last stop is applied.
  virtual void ApplyResult();
  /// Steps the wheel one picture up or down, then applies the result; nothing
  /// while a step runs or with no pastry inside.
  void SlotUp();
  void SlotDown();
  /// The atlas row of `partToSelect`; −1 for a value outside the three.
  [[nodiscard]] int PartToRow() const;
  /// Dresses the pastry with the picture under the window.
  void ApplyResultOnBase();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider&) override {}
  void OnTriggerStay(engine::Collider&) override {}

  void OnValidate() override;
  void Start() override;
  void OnDisable() override;
  void HashState(engine::StateHasher& hash) const override;

  static void Describe(engine::Fields<SlotMachine>& f);

 private:
  engine::Routine CameraTransitionIn();
  engine::Routine CameraTransitionOut();
  engine::Routine Step(int offsetMove);
  engine::Routine Result();
  void Slot(int offsetMove);
  /// Stops a running flight out, putting the follow speed back.
  void StopTransitionOut();
  void RestoreFollowSpeed();
};

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::SlotMachine::ELastSlotAction> {
  using A = Oskavel::TumboKruffel::SlotMachine::ELastSlotAction;
  static constexpr std::pair<A, const char*> values[] = {{A::Random, "Random"}, {A::Remove, "Remove"}};
};
