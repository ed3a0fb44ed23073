#pragma once
/// Demo wiring: takes trigger-volume calls, its own or relayed by a
/// `RemoteTrigger`, and shows them: while a collider tagged "base" is inside,
/// `light` is active; each entry and exit of one writes "Relayed enter
/// <collider's object> to <object>" or "Relayed exit ..." to the log.

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "game/pastry/icollider.hpp"

namespace Oskavel::TumboKruffel {

class DemoRelayLight : public engine::MonoBehaviour, public Tools::ICollider {
 public:
  engine::Handle<engine::GameObject> light;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider&) override {}

  static void Describe(engine::Fields<DemoRelayLight>& f) { f.Add("light", &DemoRelayLight::light); }
};

}  // namespace Oskavel::TumboKruffel
