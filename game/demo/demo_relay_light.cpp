/*
 * Switches `light` from trigger entries and exits, both of which drop colliders without the "base"
 * tag before anything is logged or changed.
 */
#include "game/demo/demo_relay_light.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/component_type.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(DemoRelayLight, "Oskavel.TumboKruffel.DemoRelayLight");

void DemoRelayLight::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  engine::Log::Info("Relayed enter " + other.gameObject().name + " to " + gameObject().name);
  // The light is optional: the entry is logged above even when none is set.
  if (engine::GameObject* l = light.Get()) l->SetActive(true);
}

void DemoRelayLight::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  engine::Log::Info("Relayed exit " + other.gameObject().name + " to " + gameObject().name);
  if (engine::GameObject* l = light.Get()) l->SetActive(false);
}

}  // namespace Oskavel::TumboKruffel
