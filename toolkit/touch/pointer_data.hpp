#pragma once
/// `PointerData`: one sampled pointer, handed by reference to every handler
/// of that sample. `HitPosition` and `HitNormal` are rewritten for each hit
/// offered the press, so a handler that keeps the record copies them at once.

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/render/ray.hpp"

namespace Oskavel::Tools {

class PointerData {
 public:
  /// What happened to the pointer in its sample.
  enum class TypeEvent : int32_t { Release = 0, Drag = 1, Stay = 2, Press = 3, ForcePress = 4, Cancel = 5 };

  /// `pointerID`: a finger id (0 or more), or −(b + 1) for mouse button b;
  /// −1 also marks the manager's synthetic cancel. Ray, hit position and
  /// normal start at zero.
  PointerData(engine::Vector2 pointerPos, TypeEvent type, int pointerID)
      : type(type), pointerPos(pointerPos), idPointer(pointerID) {}

  [[nodiscard]] TypeEvent Type() const { return type; }
  /// Screen pixels at sampling time, origin bottom-left.
  [[nodiscard]] engine::Vector2 PointerPos() const { return pointerPos; }
  [[nodiscard]] int IdPointer() const { return idPointer; }

  /// World point where the press ray met the collider being offered the press.
  engine::Vector3 HitPosition{0, 0, 0};
  engine::Vector3 HitNormal{0, 0, 0};
  /// The main camera's ray through `PointerPos`; zero without a main camera.
  engine::Ray Ray;

 private:
  TypeEvent type = TypeEvent::Release;
  engine::Vector2 pointerPos{0, 0};
  int idPointer = 0;
};

}  // namespace Oskavel::Tools
