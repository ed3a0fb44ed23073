/*
 * Turns a selector's settings into calls on a controller. Fire takes a delay from the condition,
 * while Pause, Resume and Abort go through Forced without one; both ways meet in ApplyAll, which
 * finds the targets, and Apply, which calls at once or queues. Queued calls wait in a State that
 * Countdown works off frame by frame. Aliases share that State, so pausing or aborting through one
 * of them also acts on delays queued through another.
 */
#include "toolkit/playback/selector.hpp"

#include <algorithm>

#include "engine/scene/world.hpp"
#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/playback/interactable_prefab.hpp"
#include "toolkit/playback/interaction_controller.hpp"
#include "toolkit/playback/task_keeper.hpp"

namespace Oskavel::Tools {
namespace {

void Call(Controller& c, Selector::PlayType t, const std::string& id) {
  switch (t) {
    case Selector::PlayType::Play:
      c.Play(id);
      break;
    case Selector::PlayType::Pause:
      c.Pause(id);
      break;
    case Selector::PlayType::Resume:
      c.Resume(id);
      break;
    case Selector::PlayType::Abort:
      c.Abort(id);
      break;
  }
}

bool KnownCondition(Selector::Conditions c) {
  return c == Selector::Conditions::Default || c == Selector::Conditions::Timed ||
         c == Selector::Conditions::RangeTimed || c == Selector::Conditions::Percentage;
}

}  // namespace

// Leaves _state out on purpose: the copy starts with no pending delays and makes its own State
// when it first needs one.
Selector::Selector(const Selector& other)
    : typeCondition(other.typeCondition),
      min(other.min),
      max(other.max),
      controller(other.controller),
      useGlobal(other.useGlobal),
      selectedValues(other.selectedValues) {}

Selector& Selector::operator=(const Selector& other) {
  if (this != &other) {
    // Moving from a fresh copy also replaces _state with null, so the assigned selector lets go of
    // its old State as well as its old settings.
    Selector copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Selector Selector::Alias() {
  Selector alias(*this);
  // Creates the State before it is shared. Otherwise both selectors would hold null, and each
  // would later make a separate one.
  state();
  alias._state = _state;
  return alias;
}

Selector::State& Selector::state() {
  if (!_state) _state = std::make_shared<State>();
  return *_state;
}

const std::vector<TimerObject>& Selector::delayed() const {
  static const std::vector<TimerObject> kNone;
  return _state ? _state->delayed : kNone;
}

void Selector::Fire() {
  state().paused = false;
  if (controller.Get() == nullptr) return;
  float delay = 0;
  switch (typeCondition) {
    case Conditions::Default:
      break;
    case Conditions::Timed:
      delay = min;
      break;
    case Conditions::RangeTimed:
      delay = engine::Random::Range(min, max);
      break;
    case Conditions::Percentage:
      // With min = 0.3 a draw of 0.5 returns here and a draw of 0.2 goes on to play.
      if (engine::Random::value() > min) return;
      break;
    default:
      return;
  }
  ApplyAll(PlayType::Play, true, delay);
}

void Selector::Pause() {
  state().paused = true;
  Forced(PlayType::Pause);
}

void Selector::Resume() {
  state().paused = false;
  Forced(PlayType::Resume);
}

void Selector::Abort() {
  // Cleared before the abort calls, which may run other code, so what that code queues on this
  // State is kept.
  state().delayed.clear();
  Forced(PlayType::Abort);
}

void Selector::Forced(PlayType type) {
  // No probability draw here: a looping playback must always be stoppable.
  if (controller.Get() == nullptr || !KnownCondition(typeCondition)) return;
  ApplyAll(type, false, 0);
}

void Selector::ApplyAll(PlayType forced, bool useOwnType, float delay) {
  for (size_t i = 0; i < selectedValues.size(); ++i) {
    // The entry is copied, the list is indexed and the controller is looked up again in each
    // round, because a call may change selectedValues or destroy the controller.
    const SelectionPlayType entry = selectedValues[i];
    if (entry.selectedValue.empty()) continue;
    const PlayType t = useOwnType ? entry.playType : forced;
    Tools::Controller* c = controller.Get();
    if (c == nullptr) return;
    if (!useGlobal) {
      Apply(*c, t, entry.selectedValue, delay);
      continue;
    }
    InteractablePrefab* registry = InteractablePrefab::GetDefaultData();
    if (registry == nullptr) continue;
    const std::string name = registry->GetName(dynamic_cast<InteractionController*>(c));
    if (name.empty()) continue;
    for (InteractionController* target : registry->GetTriggerInteraction(name)) {
      Apply(*target, t, entry.selectedValue, delay);
    }
  }
}

void Selector::Apply(Tools::Controller& c, PlayType t, const std::string& id, float delay) {
  // A Timed selector with min = 0 also takes this path and calls right away, without a task.
  if (delay == 0) {
    Call(c, t, id);
    return;
  }
  State& s = state();
  s.delayed.push_back({delay, [target = engine::Handle<Tools::Controller>(&c), t, id] {
                         if (Tools::Controller* live = target.Get()) Call(*live, t, id);
                       }});
  s.running = true;
  // The countdown task gets a plain pointer to the State, so the keeper has to hold it even if the
  // selectors sharing it are destroyed first.
  detail::TaskKeeper::Keep(_state);
  CoroutineHolder::HoldPoolable(Poolable::Of<&State::Countdown>(&s));
}

bool Selector::State::Countdown() {
  const float dt = engine::Time::deltaTime();
  // The index moves on only past entries that stay, since an erase slides the next one into its
  // place. With a frame of 0.1, delays of 0.05 and 0.2 become -0.05, which runs and is erased, and
  // 0.1, which stays. Size and paused are read again each round because a call may queue, clear or
  // pause.
  for (size_t i = 0; i < delayed.size() && !paused;) {
    delayed[i].lifetime -= dt;
    if (delayed[i].lifetime > 0) {
      ++i;
      continue;
    }
    // Moved into a local before the erase, so the function stays alive while it runs even if it
    // clears the list.
    const std::function<void()> toDo = std::move(delayed[i].toDo);
    delayed.erase(delayed.begin() + static_cast<std::ptrdiff_t>(i));
    try {
      if (toDo) toDo();
    } catch (...) {
      // The runner drops this task; the next delayed entry registers it again.
      running = false;
      // Held until the scope ends, so the State is not destroyed while its own member function is
      // still running.
      const auto last = detail::TaskKeeper::Take(this);
      throw;
    }
  }
  running = !delayed.empty();
  if (running) return true;
  const auto last = detail::TaskKeeper::Take(this);
  return false;
}

float Selector::GetLifetime() const {
  const Tools::Controller* c = controller.Get();
  if (c == nullptr) return 0;
  float longest = 0;
  for (const SelectionPlayType& entry : selectedValues) {
    const float l = c->GetLifetime(entry.selectedValue);
    if (l == -1) return -1;
    longest = std::max(longest, l);
  }
  return longest;
}

float Selector::GetDelay() const {
  float longest = 0;
  // Countdown subtracts from lifetime in place, so this is the time left, not the delay first set.
  for (const TimerObject& t : delayed()) longest = std::max(longest, t.lifetime);
  return longest;
}

}  // namespace Oskavel::Tools
