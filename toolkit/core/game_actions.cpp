/*
 * Coroutines that suspend on an engine wait and then call the callback if there is one. Parameters
 * are taken by value, so the coroutine frame keeps them alive across the suspension.
 */
#include "toolkit/core/game_actions.hpp"

#include "engine/scene/world.hpp"

namespace Oskavel::Tools {
namespace {

engine::Routine TimerWait(float time) {
  // Read when this body runs, so time before the routine is started does not count.
  const float start = engine::Time::time();
  co_await engine::WaitWhile{[start, time] { return engine::Time::time() - start < time; }};
}

}  // namespace

engine::Routine GameActions::WaitEndOfFrame(Callback endCB) {
  co_await engine::EndOfFrame{};
  if (endCB) endCB();
}

engine::Routine GameActions::WaitNull(Callback endCB) {
  co_await engine::NextFrame{};
  if (endCB) endCB();
}

engine::Routine GameActions::WaitUntil(Check check, Callback endCB) {
  co_await engine::WaitUntil{std::move(check)};
  if (endCB) endCB();
}

engine::Routine GameActions::WaitUntil(Check check, DataCallback endCB, Datas datas) {
  co_await engine::WaitUntil{std::move(check)};
  // The callback gets the frame's own copy, which is gone once the routine is destroyed.
  if (endCB) endCB(datas);
}

engine::Routine GameActions::Timer(float time, Callback endCB) {
  co_await TimerWait(time);
  if (endCB) endCB();
}

engine::Routine GameActions::Timer(float time, DataCallback endCB, Datas datas) {
  co_await TimerWait(time);
  if (endCB) endCB(datas);
}

}  // namespace Oskavel::Tools
