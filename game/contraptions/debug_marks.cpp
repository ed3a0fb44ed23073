/*
 * Draws debug lines for a point and for a finger's ray, the ray's drawing ending in the point's
 * cross.
 */
#include "game/contraptions/debug_marks.hpp"

#include "engine/render/debug.hpp"

namespace Oskavel::TumboKruffel {

void DrawCross(engine::Vector3 point, float size, engine::Color color, float duration) {
  for (const engine::Vector3 axis : {engine::Vector3{size, 0, 0}, {0, size, 0}, {0, 0, size}}) {
    engine::Debug::DrawLine(point - axis, point + axis, color, duration);
  }
}

void DrawRayTo(const engine::Ray& ray, engine::Vector3 point, engine::Color color, float duration) {
  engine::Debug::DrawLine(ray.origin, point, color, duration);
  DrawCross(point, kFingerMarkSize, color, duration);
}

}  // namespace Oskavel::TumboKruffel
