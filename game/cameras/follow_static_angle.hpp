#pragma once
/// `FollowStaticAngle`: keeps its object at the world rotation it started
/// with and at its starting local position from its parent's world position,
/// ignoring the parent's rotation and scale (applied each frame after all
/// updates). Without a parent it stays where it started.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

class FollowStaticAngle : public engine::MonoBehaviour {
 public:
  /// Run-time state: the local position at start.
  engine::Vector3 offset{0, 0, 0};
  /// Run-time state: the world rotation at start.
  engine::Quaternion angle{1, 0, 0, 0};

  void Start() override;
  void LateUpdate() override;
};
