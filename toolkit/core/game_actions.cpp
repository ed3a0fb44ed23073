/*
 * Coroutines that suspend once and then run a callback if one is set, plus direct clip playback on
 * an audio source. Callbacks, checks and data are taken by value, so they live in the coroutine's
 * frame across the suspension. Both timers share one wait, and list playback goes through the
 * single-clip overload and its null checks.
 */
#include "toolkit/core/game_actions.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {
namespace {

// With `time` 2 and a clock of 10 at the start, the wait ends on the first frame whose clock
// reaches 12.
engine::Routine TimerWait(float time) {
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
  engine::WaitUntil wait{std::move(check)};  // named: see engine::WaitUntil
  co_await wait;
  if (endCB) endCB();
}

engine::Routine GameActions::WaitUntil(Check check, DataCallback endCB, Datas datas) {
  engine::WaitUntil wait{std::move(check)};
  co_await wait;
  // The callback gets the routine's own copy by reference, so its edits to the vector don't reach
  // the caller's.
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

void GameActions::PlaySound(engine::AudioSource* s, engine::AudioClip* clip) {
  if (s == nullptr || clip == nullptr) return;
  s->clip = clip;
  s->Play();
}

void GameActions::PlaySound(engine::AudioSource* s, const std::vector<engine::AudioClip*>& clip, bool random) {
  if (random) {
    // The empty check must precede the draw, as there would be no element to index; three clips
    // draw 0, 1 or 2.
    if (!clip.empty()) PlaySound(s, clip[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clip.size())))]);
    return;
  }
  for (engine::AudioClip* c : clip) PlaySound(s, c);
}

}  // namespace Oskavel::Tools
