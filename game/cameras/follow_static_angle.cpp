/*
 * Carries an object along with its parent's position at a fixed orientation: `Start` records the
 * pose, and `LateUpdate` reapplies it over whatever turn the parent passed on.
 */
#include "game/cameras/follow_static_angle.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"

TUMBO_COMPONENT(FollowStaticAngle, "FollowStaticAngle");

void FollowStaticAngle::Start() {
  offset = transform().localPosition();
  angle = transform().rotation();
}

void FollowStaticAngle::LateUpdate() {
  const engine::Transform* parent = transform().parent();
  const engine::Vector3 origin = parent != nullptr ? parent->position() : engine::Vector3{0, 0, 0};
  transform().SetPositionAndRotation(origin + offset, angle);
}
