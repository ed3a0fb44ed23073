#pragma once
/// Debug drawing of the dragged contraptions. A finger's ray runs along the
/// camera's view, so the line from its origin to where it meets a drag plane
/// shows in the picture as a point at most; that point is marked with a
/// cross as well.

#include "engine/core/math.hpp"
#include "engine/render/ray.hpp"

namespace Oskavel::TumboKruffel {

/// Half the width of the cross on a finger's point, world units.
inline constexpr float kFingerMarkSize = 0.25f;

/// Three lines along the world axes, `size` either side of `point`, kept for
/// `duration` seconds (0: this frame).
void DrawCross(engine::Vector3 point, float size, engine::Color color, float duration = 0);
/// The line from `ray`'s origin to `point` on it, and a cross on `point`.
void DrawRayTo(const engine::Ray& ray, engine::Vector3 point, engine::Color color, float duration = 0);

}  // namespace Oskavel::TumboKruffel
