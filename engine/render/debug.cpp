/*
 * Passes debug lines to the current world's render system and drops them when there is no world or
 * no such system.
 */
#include "engine/render/debug.hpp"

#include "engine/render/render_system.hpp"
#include "engine/scene/world.hpp"

namespace engine {

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
  World* world = World::Current();
  if (world == nullptr) return;
  if (RenderSystem* system = world->GetSystem<RenderSystem>())
    system->AddDebugLine(start, end, color, duration);
}

}  // namespace engine
