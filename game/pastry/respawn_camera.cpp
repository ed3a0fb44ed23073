#include "game/pastry/respawn_camera.hpp"

namespace Oskavel::TumboKruffel {

// TODO: point the follow camera at the pastry once the follow camera exists.
void FollowWithCamera(engine::Transform&) {}

}  // namespace Oskavel::TumboKruffel
