#pragma once
/// `ICollider`: a component that takes trigger-volume calls relayed from
/// another object (`RemoteTrigger`). Its three operations carry the names of
/// the component's own trigger call-backs, so a component deriving from both
/// overrides each once and reacts alike to its own volume and to relayed
/// calls.

namespace engine {
class Collider;
}

namespace Oskavel::Tools {

class ICollider {
 public:
  virtual ~ICollider() = default;
  /// `other` entered the volume.
  virtual void OnTriggerEnter(engine::Collider& other) = 0;
  /// `other` left it.
  virtual void OnTriggerExit(engine::Collider& other) = 0;
  /// `other` is still inside during a physics step.
  virtual void OnTriggerStay(engine::Collider& other) = 0;
};

}  // namespace Oskavel::Tools
