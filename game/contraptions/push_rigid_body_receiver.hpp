#pragma once
/// `PushRigidBody_Receiver`: a notification changes `rigidbody`: kinematic
/// or dynamic (`isKinematic`), gravity on or off (`useGravity`), and the
/// constraints that freeze its rotation about X, Y and Z
/// (`FreezeRotationX/Y/Z`; other constraints stay). `Unchange` leaves a
/// property as it is. Without a body it does nothing and logs that once.

#include "engine/physics/physics_components.hpp"
#include "game/contraptions/enum_to_boolean.hpp"
#include "game/contraptions/receivers.hpp"

namespace Oskavel::TumboKruffel {

class PushRigidBody_Receiver : public Push_Receiver {
 public:
  engine::Handle<engine::Rigidbody> rigidbody;
  EnumToBoolean isKinematic = EnumToBoolean::Unchange;
  EnumToBoolean useGravity = EnumToBoolean::Unchange;
  EnumToBoolean FreezeRotationX = EnumToBoolean::Unchange;
  EnumToBoolean FreezeRotationY = EnumToBoolean::Unchange;
  EnumToBoolean FreezeRotationZ = EnumToBoolean::Unchange;

  static void Describe(engine::Fields<PushRigidBody_Receiver>& f);
  void OnNotify() override;
};

}  // namespace Oskavel::TumboKruffel
