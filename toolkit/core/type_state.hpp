#pragma once
/// Per-type static state of the toolkit's generic bases (singletons, the
/// runner). Each state starts as `S{}`, is made on first use, and is put back
/// to `S{}` whenever a world is torn down, so one world's services never
/// leak into the next.

#include "engine/scene/world.hpp"

namespace Oskavel::Tools::detail {

template <class S>
S& TypeState() {
  static S state;
  static const bool hooked = (engine::World::AddTeardownHook([] { state = S{}; }), true);
  (void)hooked;
  return state;
}

}  // namespace Oskavel::Tools::detail
