/*
 * Turns a named clip event into one callable: it looks the operation up on each component, loads
 * the argument to suit the operation found there, and keeps the bound calls for playback.
 */
#include "engine/animation/clip_event.hpp"

#include <memory>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/operations.hpp"

namespace engine {

std::function<void()> BindClipEvent(GameObject& root, const AnimationEvent& event, LoadContext& ctx) {
  // Held by shared_ptr because copying a std::function copies its captures; copies of the callable
  // then share one list of calls.
  auto calls = std::make_shared<std::vector<BoundOperation>>();
  for (const auto& c : root.components()) {
    if (!c) continue;
    const OperationInfo* op = FindOperation(*c, event.function);
    if (op == nullptr) continue;
    PointerScope scope(ctx, "argument");
    OperationArgument argument = LoadArgument(*op, event.argument, ctx, ArgumentKind::None);
    calls->push_back(Bind(*c, *op, std::move(argument.value), std::move(argument.key)));
  }
  if (calls->empty()) {
    PointerScope scope(ctx, "function");
    ctx.Fail("no component of \"" + root.name + "\" declares the operation \"" + event.function + "\"");
  }
  return [calls] {
    for (const BoundOperation& call : *calls) call.Invoke();
  };
}

}  // namespace engine
