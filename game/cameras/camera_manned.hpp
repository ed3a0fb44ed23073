#pragma once
/// `CameraManned`: a camera steered by a finger drag (`Pointer`) or by the
/// vectors given to `InputAxis` (`Data`), panning in a plane in front of the
/// selected target or orbiting it, within the target's `Delimitor`. It
/// steers only while its game state enables it; `MainCamera()` is the last
/// one that started, none once that one is destroyed.
///
/// Each frame after all updates, when a target is selected and set and the
/// camera is not paused:
///  1. input: `Data` feeds `inputAxis` to `SetValues`. `Pointer`, while the
///     touch manager reports a drag or a drag is steering (`controlled`):
///     the first such frame takes the pointer's position as the start, lets
///     every pressed touchable go (`ReleaseAll`) and joins the manager's
///     release handlers; then the pointer's move since the last frame
///     (last − now) goes to `SetValues`. Any release record ends the drag.
///  2. rotation (`useRotation`): q = Euler(pitch `rotationValues.y`, yaw
///     `rotationValues.x`), limited by the `Delimitor` (which writes the
///     angles back); the camera turns towards q by `speedRotation` × frame
///     time; orbiting (`Rotation`) places it at target + q × (0, 0, −distance).
///  3. panning (`useTranslation`, `Translation`): the pan offset, limited by
///     the `Delimitor`, places it at target + (x, y, −distance); without
///     panning, `Translation` places it at target + (0, 0, −distance).
///  4. the camera moves towards its place by `speedTranslation` × frame time.
/// Factors are clamped to [0, 1].
///
/// `SetValues(input)`: input × `sensibility` × frame time (× `distance` with
/// `speedDistanceRotation` / `speedDistanceTranslation`, negated with
/// `reverseAxisRotation` / `reverseAxisTranslation`) adds x to the yaw and
/// takes y from the pitch, and is taken from the pan offset.
///
/// `GetSelected` clamps `selectedIndex` into the list and, when it changed,
/// takes the angles from the camera, zeroes the pan and restarts the pointer.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"
#include "game/cameras/delimitor.hpp"
#include "game/cameras/input_receiver.hpp"
#include "toolkit/touch/pointer_data.hpp"

namespace Oskavel::Tools {

class CameraManned : public InputReceiver {
 public:
  /// A candidate target and its limits (none is unlimited).
  struct Tuple {
    engine::Handle<engine::Transform> target;
    engine::Handle<Delimitor> delimitor;

    static void Describe(engine::Fields<Tuple>& f) {
      f.Add("target", &Tuple::target).Add("delimitor", &Tuple::delimitor);
    }
  };
  enum class InputType : int32_t { Pointer = 0, Data = 1 };
  enum class BoundType : int32_t { Translation = 0, Rotation = 1 };

  std::vector<Tuple> targets;
  /// Clamped into `targets` when read.
  int selectedIndex = 0;
  /// Distance behind the target.
  float distance = 5;
  /// Kept for level content.
  bool defaultDistance = false;
  /// Input multiplier.
  float sensibility = 1;
  InputType inputType = InputType::Pointer;
  BoundType boundBy = BoundType::Translation;
  bool useTranslation = true;
  /// Position follow rate per second.
  float speedTranslation = 20;
  bool speedDistanceTranslation = false;
  bool reverseAxisTranslation = false;
  bool useRotation = true;
  /// Rotation follow rate per second.
  float speedRotation = 20;
  bool speedDistanceRotation = true;
  bool reverseAxisRotation = false;

  /// Run-time state: x yaw, y pitch, degrees.
  engine::Vector2 rotationValues{0, 0};
  /// Run-time state: the pan offset from the target.
  engine::Vector2 translationValues{0, 0};
  /// Run-time state, kept for level content.
  bool started = false;
  /// Run-time state: the last vector given to `InputAxis`.
  engine::Vector3 inputAxis{0, 0, 0};
  /// Run-time state: a finger drag steers the camera.
  bool controlled = false;
  /// Run-time state: `selectedIndex` of the previous frame.
  int lastSelected = 0;
  /// Run-time state: the last pointer position (or input vector).
  engine::Vector3 lastInput{0, 0, 0};

  static void Describe(engine::Fields<CameraManned>& f);

  /// The last manned camera that started; none once it is destroyed.
  [[nodiscard]] static CameraManned* MainCamera();

  [[nodiscard]] bool Pause() const { return _pause; }
  void Pause(bool value) { _pause = value; }

  void InputAxis(engine::Vector3 input) override { inputAxis = input; }
  void InputDistance(float newDistance) { distance = newDistance; }
  /// Ends a finger drag (any release record) and leaves the release handlers.
  void OnRelease(PointerData& data);
  /// The selected entry, or null without targets.
  Tuple* GetSelected();
  void SetValues(engine::Vector3 input);
  void OnStateEnable(const std::string& oldState) override;
  void OnStateDisable(const std::string& newState) override;

  void LateUpdate() override;

 protected:
  void Start() override;

 private:
  void ReadPointer();
  /// Yaw and pitch from the camera's Euler angles (y, x).
  [[nodiscard]] engine::Vector2 CameraAngles() const;

  bool _pause = false;
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::CameraManned::InputType> {
  using E = Oskavel::Tools::CameraManned::InputType;
  static constexpr std::pair<E, const char*> values[] = {{E::Pointer, "Pointer"}, {E::Data, "Data"}};
};

template <>
struct engine::EnumNames<Oskavel::Tools::CameraManned::BoundType> {
  using E = Oskavel::Tools::CameraManned::BoundType;
  static constexpr std::pair<E, const char*> values[] = {{E::Translation, "Translation"},
                                                         {E::Rotation, "Rotation"}};
};
