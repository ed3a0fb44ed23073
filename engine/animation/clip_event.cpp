#include "engine/animation/clip_event.hpp"

#include "engine/scene/game_object.hpp"

namespace engine {

std::function<void()> BindClipEvent(GameObject& root, const AnimationEvent& event, LoadContext& ctx) {
  PointerScope scope(ctx, "function");
  ctx.Fail("no component of \"" + root.name + "\" declares the operation \"" + event.function + "\"");
}

}  // namespace engine
