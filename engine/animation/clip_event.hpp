#pragma once
/// How a clip event reaches the operation it names: every component of the
/// animated object that declares the operation (operations.hpp) is called,
/// in component order. The argument is read by the same reader as event
/// lists (`LoadArgument`), so it takes the same kinds: none, a bool, an int,
/// a float, a string, an object reference, or a keyed operation's
/// ["name", value]. Both are resolved when the clip is bound, so a frame
/// only calls; a component destroyed since is skipped.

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
