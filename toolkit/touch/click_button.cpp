/*
 * Polls the mouse once per frame and reports only through the log what the pointer's ray meets,
 * keeping no state between frames.
 */
#include "toolkit/touch/click_button.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(ClickButton, "Oskavel.Tools.ClickButton");

void ClickButton::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  const engine::Camera* eye = engine::Camera::main();
  if (eye == nullptr) return;
  const engine::Ray ray = eye->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit hit;
  // A bit mask with one bit per layer: (1 << 0) + (1 << 3) = 1 + 8 = 9.
  constexpr int kLayers = 9;  // layers 0 and 3
  const bool found = engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::kInfinity, kLayers);
  // Stays null on a miss or when the hit's transform handle is empty, so both cases log the
  // negative line without a name.
  const engine::Transform* what = found ? hit.transform.Get() : nullptr;
  if (what != nullptr && what->gameObject().name == "BlueButton") {
    engine::Log::Info("This is BlueButton");
    return;
  }
  engine::Log::Info("This is NOT BlueButton");
  if (what != nullptr) engine::Log::Info(what->gameObject().name);
}

}  // namespace Oskavel::Tools
