#pragma once
/// Players: short-lived objects that a container starts and that run once
/// per frame as a task of the routine runner until their release condition
/// holds.
///
/// The per-frame step of `PlayerOf<T>`:
///  1. paused and not aborted: nothing, the task stays;
///  2. `Updating()`;
///  3. not finished (`ReleaseCondition()`) and not aborted: the task stays;
///  4. otherwise `Releasing()`, then `onRelease` with this player (its
///     controller forgets it), and the task ends.
/// So an abort ends a player at its next step, paused or not, after one last
/// `Updating()`. A step that throws ends the player too: `onRelease` is told
/// (without `Releasing()`), so no controller keeps a player that no longer
/// runs, and the runner drops the task. The runner and the keeper hold a
/// running player; it is freed when its task ends and nobody else holds it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/error.hpp"
#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/core/poolable.hpp"
#include "toolkit/playback/playable.hpp"
#include "toolkit/playback/task_keeper.hpp"

namespace Oskavel::Tools {

class Player;

/// A multicast callback taking the releasing player; listeners are removed
/// by the key they were added with.
class PlayerEvent {
 public:
  using Listener = std::function<void(Player&)>;
  void Add(const void* key, Listener listener) { _listeners.emplace_back(key, std::move(listener)); }
  void Remove(const void* key) {
    std::erase_if(_listeners, [key](const auto& l) { return l.first == key; });
  }
  /// Calls every listener in the order added (on a copy: a listener may
  /// change the list).
  void Invoke(Player& player) const {
    const auto listeners = _listeners;
    for (const auto& [key, listener] : listeners) listener(player);
  }
  [[nodiscard]] bool empty() const { return _listeners.empty(); }

 private:
  std::vector<std::pair<const void*, Listener>> _listeners;
};

class Player : public detail::Playable, public std::enable_shared_from_this<Player> {
 public:
  // What each step reads comes first, next to the object's start (with the
  // flags of `Playable`).
  /// Seconds, for subclasses.
  float lifetime = 0;
  PlayerEvent onRelease;
  /// The id under which the controller tracks this player.
  std::string controllerId;

  [[nodiscard]] bool IsAborted() const { return abort; }
  [[nodiscard]] bool IsPaused() const { return pause; }

  /// Remaining seconds, or −1 while it plays until stopped.
  [[nodiscard]] virtual float Lifetime() const = 0;
  /// Players that can restart override this; the base raises an error.
  virtual void Reset() {
    throw engine::Error("Si c'est call, c'est que tu en as besoin, donc implemente le :]]]");
  }
  /// Starts the player.
  virtual void Hold() = 0;
  [[nodiscard]] virtual bool ReleaseCondition() = 0;
  virtual void Releasing() = 0;
  virtual void Updating() = 0;

 protected:
  Player() = default;
  virtual void SetLifetime(float value) = 0;
};

template <class T>
class PlayerOf : public Player {
 public:
  /// What the player drives.
  T elements{};

  /// Registers the per-frame step on the runner. Concrete players set
  /// themselves up in their own `Hold` and then call this one (or `HoldAs`).
  /// The player must be owned by a `std::shared_ptr`.
  void Hold() override { HoldAs(this); }
  /// Stops the player without `Releasing()` and without `onRelease`.
  void ReleasePoolable() {
    if (_task != nullptr) CoroutineHolder::ReleasePoolable(_task(this));
    const auto last = detail::TaskKeeper::Take(this);
  }

 protected:
  /// `Hold` whose steps call `Self`'s operations: directly, without virtual
  /// dispatch, when `Self` is final.
  template <class Self>
  void HoldAs(Self* /*self*/) {
    detail::TaskKeeper::Keep(shared_from_this());
    _task = [](PlayerOf* player) { return Poolable::Of<&PlayerOf::template StepAs<Self>>(player); };
    CoroutineHolder::HoldPoolable(_task(this));
  }
  /// Steps 1 to 3 of a step with `Self`'s operations: false once the
  /// player is to be released. Players stepped by their own manager call it
  /// too.
  template <class Self>
  bool Continues() {
    Self& self = static_cast<Self&>(*this);
    if (pause && !abort) return true;
    self.Updating();
    return !self.ReleaseCondition() && !abort;
  }

 private:
  template <class Self>
  bool StepAs() {
    try {
      if (Continues<Self>()) return true;
    } catch (...) {
      Failed();
      throw;
    }
    return Finish();
  }
  /// The end of a step that releases the player.
  [[gnu::noinline]] bool Finish() {
    try {
      Releasing();
      onRelease.Invoke(*this);
    } catch (...) {
      Failed();
      throw;
    }
    const auto last = detail::TaskKeeper::Take(this);
    return false;
  }
  [[gnu::noinline, gnu::cold]] void Failed() {
    const auto last = detail::TaskKeeper::Take(this);
    onRelease.Invoke(*this);
  }

  /// Makes the task the player registered (a function, not the task: the
  /// fields a step reads stay close together).
  Poolable (*_task)(PlayerOf*) = nullptr;
};

}  // namespace Oskavel::Tools
