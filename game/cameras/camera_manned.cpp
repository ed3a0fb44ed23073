/*
 * Steers a camera from stored angles and a stored pan offset. Input changes only `rotationValues`
 * and `translationValues`; `LateUpdate` then limits them, works out a goal rotation and place, and
 * eases the transform towards both, so the stored values can run ahead of what is seen.
 * `GetSelected` has to come first in a frame, because it makes the index valid and resets that
 * state on a target change before new input is added.
 */
#include "game/cameras/camera_manned.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/core/type_state.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(CameraManned, "Oskavel.Tools.CameraManned");

namespace {
struct Shared {
  engine::Handle<CameraManned> mainCamera;
};
Shared& State() { return detail::TypeState<Shared>(); }
}  // namespace

void CameraManned::Describe(engine::Fields<CameraManned>& f) {
  f.Add("targets", &CameraManned::targets)
      .Add("selectedIndex", &CameraManned::selectedIndex)
      .Add("distance", &CameraManned::distance)
      .Add("defaultDistance", &CameraManned::defaultDistance)
      .Add("sensibility", &CameraManned::sensibility)
      .Add("inputType", &CameraManned::inputType)
      .Add("boundBy", &CameraManned::boundBy)
      .Add("useTranslation", &CameraManned::useTranslation)
      .Add("speedTranslation", &CameraManned::speedTranslation)
      .Add("speedDistanceTranslation", &CameraManned::speedDistanceTranslation)
      .Add("reverseAxisTranslation", &CameraManned::reverseAxisTranslation)
      .Add("useRotation", &CameraManned::useRotation)
      .Add("speedRotation", &CameraManned::speedRotation)
      .Add("speedDistanceRotation", &CameraManned::speedDistanceRotation)
      .Add("reverseAxisRotation", &CameraManned::reverseAxisRotation);
}

CameraManned* CameraManned::MainCamera() { return State().mainCamera.Get(); }

void CameraManned::Start() {
  State().mainCamera = this;
  // Matching the two here keeps the first `GetSelected` from taking the initial index for a
  // change, unless clamping alters it.
  lastSelected = selectedIndex;
  StateAble::Start();
}

engine::Vector2 CameraManned::CameraAngles() const {
  const engine::Vector3 euler = transform().eulerAngles();
  return {euler.y, euler.x};
}

void CameraManned::OnStateEnable(const std::string& oldState) {
  StateAble::OnStateEnable(oldState);
  rotationValues = CameraAngles();
  const engine::Vector3 at = transform().position();
  translationValues = {at.x, at.y};
  // If a drag is still `controlled`, its next delta starts here, so pointer movement from the
  // disabled time is not counted.
  lastInput = TouchEventManager::GetInputPosition(0);
}

void CameraManned::OnStateDisable(const std::string& newState) { StateAble::OnStateDisable(newState); }

CameraManned::Tuple* CameraManned::GetSelected() {
  // The empty test must precede the clamp, whose upper bound would be −1 for an empty list. With
  // three targets an index of 7 becomes 2 and −1 becomes 0.
  if (targets.empty()) return nullptr;
  selectedIndex = engine::Clamp(selectedIndex, 0, static_cast<int>(targets.size()) - 1);
  // The comparison uses the clamped index, so asking for 7 while entry 2 of three is selected
  // resets nothing.
  if (selectedIndex != lastSelected) {
    rotationValues = CameraAngles();
    translationValues = {0, 0};
    lastInput = TouchEventManager::GetInputPosition(0);
    lastSelected = selectedIndex;
  }
  return &targets[static_cast<size_t>(selectedIndex)];
}

void CameraManned::SetValues(engine::Vector3 input) {
  const float dt = engine::Time::deltaTime();
  if (useRotation) {
    const engine::Vector3 v = input * sensibility * (speedDistanceRotation ? distance : 1.0f) * dt *
                              (reverseAxisRotation ? -1.0f : 1.0f);
    // With `distance` 5, `sensibility` 1, a frame time of 0.02 and no reversal, an input of (10,
    // 4) gives v = (1, 0.4): the yaw grows by 1 degree and the pitch falls by 0.4.
    rotationValues.x += v.x;
    rotationValues.y -= v.y;
  }
  if (useTranslation) {
    const engine::Vector3 v = input * sensibility * (speedDistanceTranslation ? distance : 1.0f) * dt *
                              (reverseAxisTranslation ? -1.0f : 1.0f);
    translationValues -= engine::Vector2{v.x, v.y};
  }
}

void CameraManned::ReadPointer() {
  TouchEventManager* manager = TouchEventManager::Instance();
  // `controlled` keeps the drag going in frames where the manager no longer reports one, until
  // `OnRelease` clears it.
  if (manager == nullptr || !(manager->IsInputDrag() || controlled)) return;
  if (!controlled) {
    controlled = true;
    lastInput = TouchEventManager::GetInputPosition(0);
    manager->ReleaseAll();
    // Joining after `ReleaseAll` means that releases raised during that call do not reach
    // `OnRelease` and end the new drag at once.
    manager->OnRelease.Add(PointerHandler(this, &CameraManned::OnRelease));
  }
  const engine::Vector3 now = TouchEventManager::GetInputPosition(0);
  // Last minus now makes a rightward drag negative in x, which lowers the yaw and raises the pan
  // offset unless reversed.
  const engine::Vector3 delta = lastInput - now;
  lastInput = now;
  SetValues(delta);
}

void CameraManned::OnRelease(PointerData& /*data*/) {
  controlled = false;
  if (TouchEventManager* manager = TouchEventManager::Instance()) {
    manager->OnRelease.Remove(PointerHandler(this, &CameraManned::OnRelease));
  }
}

void CameraManned::LateUpdate() {
  Tuple* selected = GetSelected();
  // The selection is read before the pause test, so a target change during a pause still resets
  // the angles and the pan.
  if (selected == nullptr || _pause) return;
  const engine::Transform* followed = selected->target.Get();
  if (followed == nullptr) return;
  if (inputType == InputType::Data) {
    // `inputAxis` is not cleared after use, so one vector keeps steering every frame until another
    // replaces it.
    lastInput = inputAxis;
    SetValues(inputAxis);
  } else {
    ReadPointer();
  }
  const float dt = engine::Time::deltaTime();
  const Delimitor* limits = selected->delimitor.Get();
  const engine::Vector3 behind{0, 0, -distance};
  // Starting from the current position leaves the camera in place when it is bound by `Rotation`
  // but `useRotation` is off.
  engine::Vector3 place = transform().position();
  if (useRotation) {
    engine::Quaternion q = engine::Euler(rotationValues.y, rotationValues.x, 0);
    if (limits != nullptr) {
      q = limits->Limit(q);
      // Without writing the limited angles back, input past a limit would pile up and a drag the
      // other way would first have to undo it.
      const engine::Vector3 euler = engine::EulerAngles(q);
      rotationValues = {euler.y, euler.x};
    }
    // The place comes from the goal q, not from the eased rotation. With `distance` 5, a yaw of 90
    // and no pitch it is target + (−5, 0, 0).
    if (boundBy == BoundType::Rotation) place = q * behind + followed->position();
    transform().SetRotation(engine::Slerp(transform().rotation(), q, speedRotation * dt));
  }
  if (useTranslation && boundBy == BoundType::Translation) {
    if (limits != nullptr) translationValues = limits->Limit(translationValues);
    place = followed->position() + engine::Vector3{translationValues.x, translationValues.y, -distance};
  } else if (boundBy != BoundType::Rotation) {
    place = followed->position() + behind;
  }
  transform().SetPosition(engine::Lerp(transform().position(), place, speedTranslation * dt));
}

}  // namespace Oskavel::Tools
