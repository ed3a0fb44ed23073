/*
 * Drives a pastry's visit to the wheel as a set of coroutines: entry starts the camera flight and
 * the spin, and both the spin and a step end in `ApplyResult`, which runs `Result` and through it
 * `ApplyResultOnBase`. `_basePresent` gates the visit, so steps and `ReleaseBase` do nothing while
 * it is false. A routine's handle is stored while it runs and reset by the routine itself, so a
 * running handle means there is work to stop or wait for. Both camera flights share
 * `_followSpeed`.
 */
#include "game/decoration/slot_machine.hpp"

#include <sstream>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/contraptions/linear_nob_emitter.hpp"
#include "game/decoration/patisseries.hpp"
#include "game/decoration/wheel_scroller.hpp"
#include "game/pastry/base.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(SlotMachine, "Oskavel.TumboKruffel.SlotMachine");

namespace {

void FireAll(std::vector<Tools::Selector>& selectors) {
  for (size_t i = 0; i < selectors.size(); ++i) selectors[i].Fire();
}

/// The wheel's pictures: the atlas's 16 columns, all of them on the strip.
Tools::Property::MinMaxSlider WheelRange() {
  // With 16 columns the last picture has index 15, so the range is 0 to 15.
  constexpr float last = WheelScroller::kAtlasColumns - 1;
  return {.limitMin = 0, .limitMax = last, .min = 0, .max = last};
}

const char* PartName(Decorations::BasePart part) {
  for (const auto& [value, name] : engine::EnumNames<Decorations::BasePart>::values) {
    if (value == part) return name;
  }
  // Reached only for a value outside the enum's name table.
  return "?";
}

std::string NameOr(const std::string* name) { return name != nullptr ? *name : std::string("null"); }

}  // namespace

// The strings are the names content uses for these fields and operations, so renaming one breaks
// the files that mention it. Run-time state such as `_lastSlot` is not listed.
void SlotMachine::Describe(engine::Fields<SlotMachine>& f) {
  f.Add("partToSelect", &SlotMachine::partToSelect)
      .Add("lastSlotAction", &SlotMachine::lastSlotAction)
      .Add("timeRandomRotation", &SlotMachine::timeRandomRotation)
      .Add("rotationCurve", &SlotMachine::rotationCurve)
      .Add("delayForFxToSpread", &SlotMachine::delayForFxToSpread)
      .Add("autoApplyDecoration", &SlotMachine::autoApplyDecoration)
      .Add("onSelectionMade", &SlotMachine::onSelectionMade)
      .Add("onRelease", &SlotMachine::onRelease)
      .Add("textureMaker", &SlotMachine::textureMaker)
      .Add("wheelEmitter", &SlotMachine::wheelEmitter)
      .Add("cameraAnchor", &SlotMachine::cameraAnchor)
      .Add("cameraTransitionSpeed", &SlotMachine::cameraTransitionSpeed)
      .Add("orthographicSizeZoomed", &SlotMachine::orthographicSizeZoomed)
      .Add("atlas", &SlotMachine::atlas);
  f.Operation<&SlotMachine::ReleaseBase>("ReleaseBase")
      .Operation<&SlotMachine::ApplyResult>("ApplyResult")
      .Operation<&SlotMachine::SlotUp>("SlotUp")
      .Operation<&SlotMachine::SlotDown>("SlotDown");
}

int SlotMachine::PartToRow() const {
  // Indexed by the enum's value: Glitter (0) gives row 1, Decoration (1) row 0, Topping (2) row 2.
  static constexpr int kRows[] = {1, 0, 2};
  const int part = static_cast<int>(partToSelect);
  return part >= 0 && part < 3 ? kRows[part] : -1;
}

void SlotMachine::OnValidate() {
  const int row = PartToRow();
  if (row < 0) {
    throw engine::InvalidField("partToSelect", std::to_string(static_cast<int>(partToSelect)) +
                                                   " is not Glitter, Decoration or Topping");
  }
  if (atlas == nullptr) throw engine::InvalidField("atlas", "no atlas to cut the wheel's pictures from");
  const int columns = WheelScroller::kAtlasColumns;
  // Below 16 px the integer division further down would give cells of 0 px, and the height check
  // would then accept any atlas.
  if (atlas->width() < columns) {
    throw engine::InvalidField("atlas", "the atlas is " + std::to_string(atlas->width()) +
                                            " px wide, narrower than its " + std::to_string(columns) +
                                            " columns");
  }
  // Cells are square, a column's width on each side. An atlas 1024 px wide has 64 px cells, so
  // Topping (row 2) needs 3 × 64 = 192 px of height.
  const int needed = (row + 1) * (atlas->width() / columns);
  if (atlas->height() < needed) {
    throw engine::InvalidField("atlas", "the atlas is " + std::to_string(atlas->height()) + " px high; the " +
                                            PartName(partToSelect) + " row needs " + std::to_string(needed));
  }
}

void SlotMachine::Start() {
  if (WheelScroller* wheel = textureMaker.Get()) {
    wheel->TurnSpriteToTexture(atlas, WheelRange(), PartToRow());
    wheel->ApplyTexture();
  }
  if (LinearNobPlan_Emitter* lever = wheelEmitter.Get()) lever->Enabled(false);
}

void SlotMachine::OnDisable() {
  // Deactivation ends a running flight out: the follow speed goes back as if it had finished.
  if (_transitionOut.IsRunning()) RestoreFollowSpeed();
}

void SlotMachine::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  _basePresent = true;
  engine::GameObject* anchor = engine::World::Current()->CreateGameObject("Camera Anchor");
  if (const engine::Camera* eye = engine::Camera::main()) {
    // The pose is copied before the flight in moves the camera; the flight out later turns back to
    // this rotation.
    anchor->transform().SetPositionAndRotation(eye->transform().position(), eye->transform().rotation());
  }
  _cameraCached = &anchor->transform();
  if (LinearNobPlan_Emitter* lever = wheelEmitter.Get()) lever->Enabled(true);
  // A flight out still running would go on writing the camera and the follow speed against the
  // flight in, so it ends first.
  StopTransitionOut();
  engine::RoutineHandle in = StartCoroutine(CameraTransitionIn());
  // Kept only while running: a routine that has already finished has reset the handle itself, and
  // storing it here would undo that.
  if (in.IsRunning()) _transitionIn = in;
  _randomDone = true;
  if (WheelScroller* wheel = textureMaker.Get()) {
    // The callback holds a handle, not `this`, so a machine destroyed during the spin is simply
    // not called.
    wheel->DoRandomRotation(timeRandomRotation, rotationCurve, [machine = engine::Handle<SlotMachine>(this)] {
      if (SlotMachine* m = machine.Get()) m->ApplyResult();
    });
  }
}

engine::Routine SlotMachine::CameraTransitionIn() {
  if (CameraFollow* follow = CameraFollow::Instance()) {
    // Captured once and kept for all later visits, so a speed in the middle of a ramp is never
    // taken for the normal one.
    if (!_followSpeed) _followSpeed = follow->smoothSpeed;
    follow->target.Reset();
    follow->AnchoredToSlot(this);
  }
  const engine::Handle<engine::Camera> eye = engine::Camera::main();
  const float s0 = eye.Get() != nullptr ? eye.Get()->orthographicSize : orthographicSizeZoomed;
  float i = 0;
  while (i <= 1) {
    // Handles are resolved again each frame, because the objects may be destroyed between two
    // frames.
    engine::Camera* camera = eye.Get();
    const engine::Transform* from = _cameraCached.Get();
    const engine::Transform* to = cameraAnchor.Get();
    if (camera != nullptr) {
      camera->orthographicSize = engine::Lerp(s0, orthographicSizeZoomed, i);
      if (from != nullptr && to != nullptr) {
        camera->transform().SetPositionAndRotation(engine::Lerp(from->position(), to->position(), i),
                                                   engine::Slerp(from->rotation(), to->rotation(), i));
      }
    }
    // With a duration of 1 s and frames of 0.25 s, i takes 0, 0.25, 0.5, 0.75 and 1. A duration of
    // 0 or less steps by 1, so the second pass lands on the target.
    i += cameraTransitionSpeed > 0 ? engine::Time::deltaTime() / cameraTransitionSpeed : 1;
    co_await engine::NextFrame{};
  }
  _transitionIn.Reset();
}

void SlotMachine::ReleaseBase() {
  if (!_basePresent) return;
  // Cleared before anything else, so a call that comes back here, for instance from an `onRelease`
  // selector, returns at once.
  _basePresent = false;
  if (LinearNobPlan_Emitter* lever = wheelEmitter.Get()) lever->Enabled(false);
  if (_transitionIn.IsRunning()) StopCoroutine(_transitionIn);
  _transitionIn.Reset();
  engine::RoutineHandle out = StartCoroutine(CameraTransitionOut());
  if (out.IsRunning()) _transitionOut = out;
  FireAll(onRelease);
}

engine::Routine SlotMachine::CameraTransitionOut() {
  const engine::Handle<engine::Camera> eye = engine::Camera::main();
  const float s0 = eye.Get() != nullptr ? eye.Get()->orthographicSize : 0;
  const engine::Handle<CameraFollow> follow = CameraFollow::Instance();
  if (CameraFollow* f = follow.Get()) {
    if (Base* pastry = Base::instance()) f->target = &pastry->transform();
    f->ReleasedFromSlot();
    if (!_followSpeed) _followSpeed = f->smoothSpeed;
  }
  const float v = _followSpeed.value_or(0);
  float i = 0;
  do {
    CameraFollow* f = follow.Get();
    // Ramps from standstill: with v = 4 the speed is 0 on the first pass and 2 halfway.
    if (f != nullptr) f->smoothSpeed = v * i;
    if (engine::Camera* camera = eye.Get()) {
      if (f != nullptr) camera->orthographicSize = engine::Lerp(s0, f->defaultSize, i);
      const engine::Transform* from = cameraAnchor.Get();
      const engine::Transform* to = _cameraCached.Get();
      if (from != nullptr && to != nullptr) {
        // Only the rotation is written; the position is left to the follow camera, which has its
        // target again.
        camera->transform().SetRotation(engine::Slerp(from->rotation(), to->rotation(), i));
      }
    }
    // A duration of 0 or less steps by 2, which ends the loop after one pass.
    i += cameraTransitionSpeed > 0 ? engine::Time::deltaTime() / cameraTransitionSpeed : 2;
    co_await engine::NextFrame{};
  } while (i <= 1);
  // The last i is rarely exactly 1, so the full speed is set here rather than left to the ramp.
  RestoreFollowSpeed();
  _transitionOut.Reset();
}

void SlotMachine::StopTransitionOut() {
  if (!_transitionOut.IsRunning()) return;
  StopCoroutine(_transitionOut);
  _transitionOut.Reset();
  // A stopped routine never reaches its own restore, so without this the speed would stay at a
  // partial value.
  RestoreFollowSpeed();
}

void SlotMachine::RestoreFollowSpeed() {
  if (!_followSpeed) return;
  if (CameraFollow* follow = CameraFollow::Instance()) follow->smoothSpeed = *_followSpeed;
}

void SlotMachine::SlotUp() { Slot(+1); }

void SlotMachine::SlotDown() { Slot(-1); }

void SlotMachine::Slot(int offsetMove) {
  if (_slotChange.IsRunning() || !_basePresent) return;
  engine::RoutineHandle step = Tools::CoroutineHolder::HoldCoroutine(Step(offsetMove), this);
  if (step.IsRunning()) _slotChange = step;
}

engine::Routine SlotMachine::Step(int offsetMove) {
  if (WheelScroller* wheel = textureMaker.Get()) co_await wheel->Stabilize(offsetMove);
  // Reset before the result starts, so another step is accepted during the delay; its own
  // `ApplyResult` then replaces the pending one.
  _slotChange.Reset();
  ApplyResult();
}

void SlotMachine::ApplyResult() {
  // A result still recentring or waiting out its delay is dropped here, before it can dress the
  // pastry.
  if (_applying.IsRunning()) StopCoroutine(_applying);
  _applying.Reset();
  engine::RoutineHandle result = StartCoroutine(Result());
  if (result.IsRunning()) _applying = result;
}

engine::Routine SlotMachine::Result() {
  if (WheelScroller* wheel = textureMaker.Get()) co_await wheel->Stabilize(0);
  co_await engine::WaitForSeconds{delayForFxToSpread};
  // Fires on every completed result, even when the picture is unchanged and the next call changes
  // nothing.
  FireAll(onSelectionMade);
  ApplyResultOnBase();
  co_await engine::NextFrame{};
  if (Base* pastry = Base::instance()) pastry->transform().SetRotation(engine::kIdentity);
  _applying.Reset();
}

void SlotMachine::ApplyResultOnBase() {
  const WheelScroller* wheel = textureMaker.Get();
  if (wheel == nullptr || wheel->items() <= 0) return;
  const int n = wheel->items();
  const int k = wheel->TextureIndex();
  // `_lastSlot` starts at −1, so the first picture is always applied. Stopping twice running on
  // the last picture in `Random` mode does not draw again.
  if (k == _lastSlot) return;
  _lastSlot = k;
  Decorations* looks = Decorations::GetDefaultData();
  if (looks == nullptr) return;
  DecorationData record;
  // Indices start at 0, so with 16 pictures k = 15 is the last one, while k = 4 takes the part's
  // record 4.
  if (k + 1 == n) {
    if (lastSlotAction == ELastSlotAction::Random) {
      const DecorationData* drawn = looks->GetDecorationData(partToSelect, engine::Random::Range(0, n - 1));
      if (drawn == nullptr) return;
      record = *drawn;
    } else {
      const DecorationData* last = looks->GetDecorationData(partToSelect, k);
      // For `Remove` the record keeps no mesh, material or particles, only its type, which tells
      // `ApplyPart` and the remembered choice which part is meant.
      record.type = last != nullptr ? last->type : partToSelect;
    }
  } else {
    const DecorationData* chosen = looks->GetDecorationData(partToSelect, k);
    if (chosen == nullptr) return;
    record = *chosen;
  }
  if (Patisseries* chosen = Patisseries::GetDefaultData()) {
    // The type's value is the index into the three remembered parts, so it must stay within 0 to
    // 2.
    chosen->selectedDecorations[static_cast<size_t>(record.type)] = record;
  }
  engine::Log::Info(std::string("Applying type : ") + PartName(partToSelect) +
                    " - Element : " + std::to_string(k) +
                    "\n-> with : " + NameOr(record.material ? &record.material->name : nullptr) + " - " +
                    NameOr(record.mesh ? &record.mesh->name : nullptr));
  if (Base* pastry = Base::instance()) pastry->ApplyPart(record);
}

// Only occupancy and the last picture count towards the state hash; camera flights and pending
// routines do not.
void SlotMachine::HashState(engine::StateHasher& hash) const { hash.Add(_basePresent).Add(_lastSlot); }

}  // namespace Oskavel::TumboKruffel
