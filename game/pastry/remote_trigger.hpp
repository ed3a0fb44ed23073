#pragma once
/// `RemoteTrigger`: relays every trigger-volume call of its object (any
/// collider, any tag) to the `ICollider` components of `toNotify`.
///
/// At start the relayed components fill one slot per entry of `toNotify`:
/// walking the entries in order, each live entry takes the next slot with its
/// object's first `ICollider` component, or leaves it empty when it has none;
/// entries that are none take no slot, so the leftover slots stay empty at
/// the end. A call goes to the slots in order and stops at the first empty
/// one (or one whose component was destroyed since).
///
/// Loading it logs the error "No ICollider find on " and the object's name
/// for each entry whose object has no `ICollider` component, and clears that
/// entry.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"
#include "game/pastry/icollider.hpp"

namespace Oskavel::Tools {

class RemoteTrigger : public engine::MonoBehaviour, public ICollider {
 public:
  /// Entries may be none.
  std::vector<engine::Handle<engine::GameObject>> toNotify;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnValidate() override;

  static void Describe(engine::Fields<RemoteTrigger>& f);

 private:
  template <class Call>
  void Relay(Call call);

  /// Run-time state: one slot per entry of `toNotify`, none when empty.
  std::vector<engine::Handle<engine::Component>> _toNotify;
};

}  // namespace Oskavel::Tools
