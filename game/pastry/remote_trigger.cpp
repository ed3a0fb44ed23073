/*
 * Passes trigger calls on to components of other objects. `OnValidate` clears entries that cannot
 * receive them, `Start` resolves the others to component handles once, and the three call-backs
 * share `Relay`, which walks those handles.
 */
#include "game/pastry/remote_trigger.hpp"

#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {
namespace {

/// The first component of `object` that is an `ICollider`.
engine::Component* ColliderOf(const engine::GameObject& object) {
  for (const auto& c : object.components()) {
    if (dynamic_cast<ICollider*>(c.get()) != nullptr) return c.get();
  }
  return nullptr;
}

}  // namespace

TUMBO_COMPONENT(RemoteTrigger, "Oskavel.Tools.RemoteTrigger");

void RemoteTrigger::Describe(engine::Fields<RemoteTrigger>& f) {
  f.Add("toNotify", &RemoteTrigger::toNotify);
}

void RemoteTrigger::OnValidate() {
  for (auto& entry : toNotify) {
    const engine::GameObject* object = entry.Get();
    if (object == nullptr || ColliderOf(*object) != nullptr) continue;
    engine::Log::Error("No ICollider find on " + object->name);
    entry.Reset();
  }
}

void RemoteTrigger::Start() {
  // Sizing first gives every entry an empty slot; entries {none, A, B} then end up as A, B, empty.
  _toNotify.assign(toNotify.size(), {});
  size_t slot = 0;
  for (const auto& entry : toNotify) {
    if (const engine::GameObject* object = entry.Get()) _toNotify[slot++] = ColliderOf(*object);
  }
}

template <class Call>
void RemoteTrigger::Relay(Call call) {
  // A relayed call may destroy or add components: the slots are handles.
  for (const auto& slot : _toNotify) {
    // The slot knows its target only as a `Component`, so the cast crosses over to the interface.
    // An empty or dead slot gives a null pointer, which the cast passes on as null.
    auto* target = dynamic_cast<ICollider*>(slot.Get());
    if (target == nullptr) return;
    call(*target);
  }
}

void RemoteTrigger::OnTriggerEnter(engine::Collider& other) {
  Relay([&](ICollider& c) { c.OnTriggerEnter(other); });
}

void RemoteTrigger::OnTriggerExit(engine::Collider& other) {
  Relay([&](ICollider& c) { c.OnTriggerExit(other); });
}

void RemoteTrigger::OnTriggerStay(engine::Collider& other) {
  Relay([&](ICollider& c) { c.OnTriggerStay(other); });
}

}  // namespace Oskavel::Tools
