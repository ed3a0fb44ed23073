#pragma once
/// Conveyor belts driven by knobs. Each frame a belt slows down by
/// `speedDropBySecond` towards 0 (never past it), moves the pastry inside its
/// volume (its world position, directly) towards `endPoint` by at most
/// `speed` × frame time without overshooting (a negative speed moves it
/// away), and writes `speed` to `scrollingUV`'s `speedCoef`.
///
/// `Belt` starts at `initialSpeed`; a knob's change adds to its speed,
/// clamped to ±`speedMax`. `BeltStairs` starts at 0; a knob's change that is
/// not zero sets full speed in its direction, and the slow-down waits until
/// `framCountBeforeBreaking` frames after the frame following the change.

#include "engine/core/handle.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"
#include "game/contraptions/receivers.hpp"
#include "game/mechanisms/pastry_in_volume.hpp"
#include "game/mechanisms/scrolling_uvs.hpp"

namespace Oskavel::TumboKruffel {

/// What both belts share: the carry, the slow-down and the texture.
class BeltDrive {
 public:
  engine::Handle<ScrollingUVs> scrollingUV;
  engine::Handle<engine::Transform> endPoint;
  /// Bound of the speed in both directions, units per second.
  float speedMax = 1;
  /// Units per second squared; 0 keeps the speed.
  float speedDropBySecond = 0;
  /// Run-time state: the signed speed.
  float speed = 0;

  /// Run-time state: the pastry's object while it is on the belt.
  [[nodiscard]] engine::GameObject* base() { return _base.object(); }

 protected:
  void SlowDown(float dt);
  void Carry(const engine::Component& owner, float dt);
  void Scroll() const;
  PastryInVolume _base;
};

class Belt : public Nob_Receiver, public BeltDrive {
 public:
  float initialSpeed = 1;

  /// `speed` = `initialSpeed`.
  void InitSpeedAtDefault() { speed = initialSpeed; }
  void OnNotify(float nobValue, float differenceBetweenLastValue) override;

  void Start() override { speed = initialSpeed; }
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override { _base.Inside(other); }
  void OnTriggerStay(engine::Collider& other) override { _base.Inside(other); }
  void OnTriggerExit(engine::Collider& other) override { _base.Left(other); }

  static void Describe(engine::Fields<Belt>& f);
};

class BeltStairs : public Nob_Receiver, public BeltDrive {
 public:
  /// Frames after the last knob change before the slow-down starts.
  int framCountBeforeBreaking = 3;
  /// Run-time state: the frame after the last knob change.
  int _lastFrameNotify = -1;

  void OnNotify(float nobValue, float differenceBetweenLastValue) override;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override { _base.Inside(other); }
  void OnTriggerStay(engine::Collider& other) override { _base.Inside(other); }
  void OnTriggerExit(engine::Collider& other) override { _base.Left(other); }

  static void Describe(engine::Fields<BeltStairs>& f);
};

}  // namespace Oskavel::TumboKruffel
