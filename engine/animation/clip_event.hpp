#pragma once
/// How a clip event reaches the operation it names. The event's function is
/// an operation that a component of the animated object declares; its
/// argument is a constant. Both are resolved when the clip is bound, so a
/// frame only calls.

#include <functional>

#include "engine/animation/animation_clip.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class GameObject;

/// The call of `event` on the components of `root` that declare its
/// operation, in component order; `ctx.Fail` (ContentError at the event's
/// pointer) when none does or the argument does not fit.
[[nodiscard]] std::function<void()> BindClipEvent(GameObject& root, const AnimationEvent& event,
                                                  LoadContext& ctx);

}  // namespace engine
