/*
 * Applies a set of configured changes to one rigid body per notification. The two plain booleans
 * go straight through Apply, while the rotation locks are bits of a shared mask and take the
 * detour through ApplyFlag.
 */
#include "game/contraptions/push_rigid_body_receiver.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"

namespace Oskavel::TumboKruffel {
namespace {

// Unpacks one bit into a bool, lets Apply change it and packs it back. The bit must be read first:
// with Unchange, `set` keeps the current state and the same mask is written again.
void ApplyFlag(EnumToBoolean setting, engine::RigidbodyConstraints flag,
               engine::RigidbodyConstraints& constraints) {
  bool set = engine::HasAll(constraints, flag);
  Apply(setting, set);
  constraints = set ? constraints | flag : constraints & ~flag;
}

}  // namespace

TUMBO_COMPONENT(PushRigidBody_Receiver, "Oskavel.TumboKruffel.PushRigidBody_Receiver");

void PushRigidBody_Receiver::Describe(engine::Fields<PushRigidBody_Receiver>& f) {
  f.Add("rigidbody", &PushRigidBody_Receiver::rigidbody)
      .Add("isKinematic", &PushRigidBody_Receiver::isKinematic)
      .Add("useGravity", &PushRigidBody_Receiver::useGravity)
      .Add("FreezeRotationX", &PushRigidBody_Receiver::FreezeRotationX)
      .Add("FreezeRotationY", &PushRigidBody_Receiver::FreezeRotationY)
      .Add("FreezeRotationZ", &PushRigidBody_Receiver::FreezeRotationZ);
}

void PushRigidBody_Receiver::OnNotify() {
  engine::Rigidbody* body = engine::Require(*this, rigidbody, "rigidbody");
  if (body == nullptr) return;
  Apply(isKinematic, body->isKinematic);
  Apply(useGravity, body->useGravity);
  using engine::RigidbodyConstraints;
  // The mask is passed by reference, so each call builds on the result of the one before.
  ApplyFlag(FreezeRotationX, RigidbodyConstraints::FreezeRotationX, body->constraints);
  ApplyFlag(FreezeRotationY, RigidbodyConstraints::FreezeRotationY, body->constraints);
  ApplyFlag(FreezeRotationZ, RigidbodyConstraints::FreezeRotationZ, body->constraints);
}

}  // namespace Oskavel::TumboKruffel
