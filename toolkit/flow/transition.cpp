/*
 * Runs the curtain as coroutines: close, do the work behind it, open again, and announce the
 * phases to listeners. A request starts nothing while _loading is set; otherwise it activates the
 * object and hands LoadScene or InOut to the routine runner. Both go through Begin, Closing, their
 * own middle part, Opening and End, while Animate times each half by watching the animator.
 * _loading and the run number _run tie the steps together, so an aborted run cannot end a later
 * one. Exceptions from listeners, actions and conditions are logged and the run goes on.
 */
#include "toolkit/flow/transition.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/animation/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/scene/world_hash.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(Transition, "Oskavel.Tools.Transition");

namespace {

void LoadSceneOperation(Transition& t, const std::string& name) { t.LoadSceneByName_Transition(name, {}, 0); }
void InOutOperation(Transition& t, float waitForTime) { t.InOutTransition({}, waitForTime, {}); }

bool InBuildList(const std::string& name) {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return false;
  const auto& list = world->scenes().buildList();
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

const char* TransitionStateName(TransitionState state) {
  for (const auto& [value, name] : engine::EnumNames<TransitionState>::values) {
    if (value == state) return name;
  }
  return "?";
}

void Transition::Describe(engine::Fields<Transition>& f) {
  f.Add("delay", &Transition::delay)
      .Add("preDelay", &Transition::preDelay)
      .Add("inTrigger", &Transition::inTrigger)
      .Add("outTrigger", &Transition::outTrigger)
      .Add("transitionSelect", &Transition::transitionSelect)
      .Add("triggerTimeout", &Transition::triggerTimeout);
  f.Operation<&LoadSceneOperation>("LoadSceneByName_Transition")
      .Operation<&InOutOperation>("InOutTransition")
      .Operation<&Transition::AbortAll>("AbortAll")
      .Operation<&Transition::SetTransition>("SetTransition");
}

void Transition::Init() {
  gameObject().SetActive(false);
  // The curtain must outlive the single-mode load it covers, or the routine would lose its object
  // midway.
  engine::DontDestroyOnLoad(gameObject());
}

void Transition::Deinit() {
  engine::World& world = gameObject().world();
  if (world.tearingDown() || gameObject().IsDestroying()) return;
  gameObject().SetActive(false);
  world.Destroy(&gameObject());
}

void Transition::HashState(engine::StateHasher& hash) const { hash.Add(_loading).Add(preDelay); }

// --- Requests ---

void Transition::LoadSceneByName_Transition(std::vector<std::string> names, Condition waitFor,
                                            float delayBefore) {
  preDelay = delayBefore;
  if (_loading) return;
  gameObject().SetActive(true);
  _coroutine = CoroutineHolder::HoldCoroutine(LoadScene(std::move(names), std::move(waitFor)), this);
}

void Transition::LoadSceneByName_Transition(const std::string& name, Condition waitFor, float delayBefore) {
  LoadSceneByName_Transition(std::vector<std::string>{name}, std::move(waitFor), delayBefore);
}

void Transition::InOutTransition(Action transitionHalf, Condition waitFor, Action transitionOver) {
  if (_loading) return;
  gameObject().SetActive(true);
  _coroutine = CoroutineHolder::HoldCoroutine(
      InOut(std::move(transitionHalf), std::move(waitFor), std::move(transitionOver)), this);
}

void Transition::InOutTransition(Action transitionHalf, float waitForTime, Action transitionOver) {
  if (_loading) return;
  gameObject().SetActive(true);
  _coroutine = CoroutineHolder::HoldCoroutine(
      InOut(std::move(transitionHalf), waitForTime, std::move(transitionOver)), this);
}

void Transition::AbortAll() {
  if (!_loading) return;
  // Clearing the flag turns any later End of this run into a no-op. No state is announced here, so
  // listeners hear nothing of the abort.
  _loading = false;
  gameObject().SetActive(false);
  if (CoroutineHolder* runner = CoroutineHolder::Instance()) runner->StopCoroutine(_coroutine);
  _coroutine.Reset();
}

// The style number travels in the delay field of transitionSelect, so style 2 is stored as 2.0;
// Closing plays it before the pre-delay.
void Transition::SetTransition(int num) { transitionSelect.delay = static_cast<float>(num); }

// --- Listeners ---

int Transition::AddHandler(Handler handler, const engine::Component* owner) {
  if (!handler) return 0;
  const int id = _nextHandler++;
  transitionEvent.push_back(
      {id, std::move(handler), engine::Handle<engine::Component>(const_cast<engine::Component*>(owner))});
  return id;
}

void Transition::RemoveHandler(int id) {
  std::erase_if(transitionEvent, [id](const Listener& l) { return l.id == id; });
}

void Transition::FireEvent(TransitionState state) {
  if (transitionEvent.empty()) return;
  const TransitionEvent event{state};
  // Handlers may add or remove listeners, so the pass runs over a copy: one added now first hears
  // the next state, and one removed now is still called this time unless its owner is gone.
  const std::vector<Listener> listeners = transitionEvent;
  for (const Listener& listener : listeners) {
    // A listener without an owner is called until it is removed; one with an owner is skipped once
    // that owner or its game object is being destroyed.
    if (listener.owner.WasSet()) {
      const engine::Component* owner = listener.owner.Get();
      if (owner == nullptr || owner->IsDestroying() || owner->gameObject().IsDestroying()) continue;
    }
    try {
      listener.handler(*this, event);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Transition listener failed on ") + TransitionStateName(state) + ": " +
                         e.what());
    } catch (...) {
      engine::Log::Error(std::string("Transition listener failed on ") + TransitionStateName(state));
    }
  }
  // Listeners of destroyed owners are gone for good.
  std::erase_if(transitionEvent, [](const Listener& l) { return l.owner.WasSet() && !l.owner; });
}

// --- Routines ---

Transition::Condition Transition::Guarded(Condition condition) {
  if (!condition) return {};
  // A condition that throws counts as met; returning false instead would keep the curtain closed
  // for as long as it kept throwing.
  return [condition = std::move(condition)] {
    try {
      return condition();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Transition wait condition failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("Transition wait condition failed");
    }
    return true;
  };
}

void Transition::RunAction(const Action& action, const char* what) {
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Transition ") + what + " failed: " + e.what());
  } catch (...) {
    engine::Log::Error(std::string("Transition ") + what + " failed");
  }
}

bool Transition::Begin() {
  if (_loading) return false;
  _loading = true;
  // The number is what End compares: if run 3 is aborted and run 4 begins, End(3) leaves the
  // curtain of run 4 alone.
  ++_run;
  return true;
}

void Transition::End(uint64_t run, bool clearCoroutine) {
  if (run != _run || !_loading) return;  // aborted, maybe followed by another transition
  gameObject().SetActive(false);
  if (clearCoroutine) _coroutine.Reset();
  _loading = false;
}

// Waits whose predicates capture more than a pointer are awaited as named
// objects: GCC 12 copies a temporary awaiter bitwise and destroys both copies.
engine::Routine Transition::Animate(DataEnum_Animation& trigger, TransitionState during) {
  inTrigger.Init();
  // inTrigger's animator is watched in both directions, so outTrigger's effect is seen only if it
  // shows there. The state is noted before the trigger plays, since a change can only be told
  // against the earlier value.
  const engine::Handle<engine::Animator> watched = inTrigger.animator;
  const int before = watched ? watched->GetCurrentAnimatorStateInfo(0).shortNameHash : 0;
  trigger.Play();
  co_await engine::NextFrame{};
  const auto changed = [watched, before] {
    const engine::Animator* an = watched.Get();
    return an == nullptr || an->IsInTransition(0) ||
           an->GetCurrentAnimatorStateInfo(0).shortNameHash != before;
  };
  if (watched && !changed()) {
    // The wait has a limit: at time 10 with a triggerTimeout of 1 it gives up at 11, and the phase
    // goes on with duration 0.
    const float limit = engine::Time::time() + triggerTimeout;
    const engine::WaitUntil reacted{[changed, limit] { return changed() || engine::Time::time() >= limit; }};
    co_await reacted;
  }
  float duration = 0;
  const engine::Animator* an = watched.Get();
  if (an == nullptr) {
    engine::Log::Error("Transition: no animator plays \"" + trigger.trigger + "\"");
  } else if (!changed()) {
    engine::Log::Error("Transition: the animator did not react to \"" + trigger.trigger + "\"");
  } else if (an->IsInTransition(0)) {
    // Still blending, so the blend is added to the clip it leads to: 0.25 plus 1 waits 1.25
    // seconds.
    duration = an->GetAnimatorTransitionInfo(0).duration + an->GetNextAnimatorStateInfo(0).length;
  } else {
    duration = an->GetCurrentAnimatorStateInfo(0).length;
  }
  // Fired even when no animator reacted, so listeners still get the full sequence of states.
  FireEvent(during);
  co_await engine::WaitForSeconds{duration};
}

engine::Routine Transition::Closing() {
  FireEvent(TransitionState::PreClosing);
  transitionSelect.Play();
  co_await engine::WaitForSeconds{preDelay};
  co_await Animate(inTrigger, TransitionState::Closing);
  FireEvent(TransitionState::Closed);
}

engine::Routine Transition::Opening() {
  FireEvent(TransitionState::PreOpening);
  co_await Animate(outTrigger, TransitionState::Opening);
  FireEvent(TransitionState::Open);
}

engine::Routine Transition::WaitForScene(std::string name, engine::LoadSceneMode mode) {
  // A name that is not listed ends only this wait; LoadScene goes on with the next name and still
  // opens the curtain.
  if (!InBuildList(name)) {
    engine::Log::Error("Transition: no scene \"" + name + "\" in the build list");
    co_return;
  }
  const std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(name, mode);
  if (op == nullptr) co_return;  // the engine logged why
  const engine::WaitUntil loaded{[op] { return op->isDone(); }};
  co_await loaded;
}

engine::Routine Transition::LoadScene(std::vector<std::string> names, Condition waitFor) {
  if (!Begin()) co_return;
  const uint64_t run = _run;
  try {
    co_await Closing();
    const float t0 = engine::Time::time();
    // The names A, B, C load A in single mode, then B and C additively, each one finished before
    // the next starts.
    for (size_t i = 0; i < names.size(); ++i) {
      co_await WaitForScene(names[i],
                            i == 0 ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive);
    }
    // Counted from the closed curtain, so loading time is part of the minimum: with delay 2, loads
    // of 1.5 seconds leave 0.5 to wait and loads of 3 leave none.
    const float minimum = delay;
    const engine::WaitUntil minimumTime{[t0, minimum] { return engine::Time::time() >= t0 + minimum; }};
    co_await minimumTime;
    FireEvent(TransitionState::Loaded);
    const engine::WaitUntil caller{Guarded(std::move(waitFor))};
    co_await caller;
    co_await Opening();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Transition failed: ") + e.what());
  }
  // Also reached after a logged exception; without it _loading would stay set and later requests
  // would start nothing.
  End(run, true);
}

engine::Routine Transition::LoadScene(std::string name, Condition waitFor) {
  return LoadScene(std::vector<std::string>{std::move(name)}, std::move(waitFor));
}

engine::Routine Transition::InOut(Action transitionHalf, Condition waitFor, Action transitionOver) {
  if (_loading) co_return;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  Begin();
  const uint64_t run = _run;
  try {
    co_await Closing();
    // Runs before Loaded is announced, so listeners find its work done. RunAction swallows what it
    // throws, as an exception here would skip Opening.
    RunAction(transitionHalf, "action behind the curtain");
    FireEvent(TransitionState::Loaded);
    const engine::WaitUntil caller{Guarded(std::move(waitFor))};
    co_await caller;
    co_await Opening();
    RunAction(transitionOver, "action after the curtain");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Transition failed: ") + e.what());
  }
  End(run, false);
}

engine::Routine Transition::InOut(Action transitionHalf, float waitForTime, Action transitionOver) {
  // This overload is no coroutine, so ts is taken when it is called, before Closing: with
  // waitForTime 2 and 1.5 seconds of closing, 0.5 remain behind the curtain.
  const float ts = engine::Time::time();
  return InOut(
      std::move(transitionHalf), [ts, waitForTime] { return engine::Time::time() >= ts + waitForTime; },
      std::move(transitionOver));
}

}  // namespace Oskavel::Tools
