#pragma once
/// The follow camera's part in a respawn: it follows `pastry` again and
/// returns to its default size in one second, along a linear curve.

#include "engine/scene/transform.hpp"

namespace Oskavel::TumboKruffel {

void FollowWithCamera(engine::Transform& pastry);

}  // namespace Oskavel::TumboKruffel
