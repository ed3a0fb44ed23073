/*
 * Limits the angles and pan offsets asked of it. Both `Limit` overloads first compute the plainly
 * clamped value, then either return it or, with elasticity, a blend that nears it by one frame's
 * pull. Nothing is remembered between calls, so an elastic return builds up only if the caller
 * feeds each result back in.
 */
#include "game/cameras/delimitor.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(Delimitor, "Oskavel.Tools.Delimitor");

void Delimitor::Describe(engine::Fields<Delimitor>& f) {
  f.Add("circular", &Delimitor::circular)
      .Add("around", &Delimitor::around)
      .Add("center", &Delimitor::center)
      .Add("up", &Delimitor::up)
      .Add("right", &Delimitor::right)
      .Add("left", &Delimitor::left)
      .Add("down", &Delimitor::down)
      .Add("bounds", &Delimitor::bounds)
      .Add("limits", &Delimitor::limits)
      .Add("useElasticity", &Delimitor::useElasticity)
      .Add("elasticity", &Delimitor::elasticity);
}

float Delimitor::ClampAngle(float v) {
  // Truncation leaves 180.5 as it is, while 181 becomes −179. An angle of 350 becomes −10, which
  // lets a range span zero.
  if (std::trunc(v) > 180) v -= 360;
  if (std::trunc(v) < -180) v += 360;
  return v;
}

engine::Quaternion Delimitor::Limit(engine::Quaternion rotation) const {
  const engine::Vector3 asked = engine::EulerAngles(rotation);
  const engine::Vector3 own = transform().eulerAngles();
  const float a = ClampAngle(asked.x);
  const float c = ClampAngle(asked.y);
  const float b = ClampAngle(own.x);
  const float d = ClampAngle(own.y);
  // With an own pitch of 10, `down` 20 and `up` 30 the range is [−10, 40], so an asked 340,
  // wrapped to −20, gives −10.
  float pitch = engine::Clamp(a, b - down, b + up);
  float yaw = engine::Clamp(c, d - left, d + right);
  // Lifting a limit puts the asked angle back, so the elastic blend below has equal ends and
  // changes nothing.
  if (circular) {
    pitch = a;
    yaw = c;
  } else if (around) {
    yaw = c;
  }
  if (useElasticity) {
    const float pull = elasticity * engine::Time::deltaTime();
    pitch = engine::Lerp(a, pitch, pull);
    yaw = engine::Lerp(c, yaw, pull);
  }
  return engine::Euler(pitch, yaw, 0);
}

engine::Vector2 Delimitor::Limit(engine::Vector2 position) const {
  float x = engine::Clamp(position.x, bounds.xMin(), bounds.xMax());
  float y = engine::Clamp(position.y, bounds.yMin(), bounds.yMax());
  if (useElasticity) {
    const float pull = elasticity * engine::Time::deltaTime();
    // For x bounds of 0 to 10, a right margin of 2 and a pull of 0.25, an asked 15 is cut to 12
    // and then drawn to 11.5.
    const float overX = engine::Clamp(position.x, bounds.xMin() - limits.x, bounds.xMax() + limits.z);
    const float overY = engine::Clamp(position.y, bounds.yMin() - limits.y, bounds.yMax() + limits.w);
    x = engine::Lerp(overX, x, pull);
    y = engine::Lerp(overY, y, pull);
  }
  return {x, y};
}

}  // namespace Oskavel::Tools
