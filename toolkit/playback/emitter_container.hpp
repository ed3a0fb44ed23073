#pragma once
/// `EmitterContainer<T>`: a player-like item for code that is not a
/// controller. Its per-frame step is the player's (player.hpp) except that a
/// paused item waits whatever `abort` says: an aborted item ends only after
/// it is resumed. At the end `onRelease` gets `id` and `elements`. Items are
/// owned by a `std::shared_ptr`; a running one is kept until its task ends.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/core/poolable.hpp"
#include "toolkit/playback/playable.hpp"
#include "toolkit/playback/task_keeper.hpp"

namespace Oskavel::Tools {

template <class T>
class EmitterContainer : public detail::Playable, public std::enable_shared_from_this<EmitterContainer<T>> {
 public:
  /// A multicast callback taking the item's id and elements.
  using ContainerEvent = std::vector<std::function<void(const std::string&, T&)>>;

  T elements{};
  std::string id;
  ContainerEvent onRelease;

  /// Registers the per-frame step on the runner.
  virtual void Hold() {
    detail::TaskKeeper::Keep(this->shared_from_this());
    CoroutineHolder::HoldPoolable(Poolable::Of<&EmitterContainer::Step>(this));
  }
  [[nodiscard]] virtual bool ReleaseCondition() = 0;
  virtual void Releasing() = 0;
  virtual void Updating() = 0;

 private:
  bool Step() {
    try {
      if (pause) return true;
      Updating();
      if (!ReleaseCondition() && !abort) return true;
      Releasing();
      const ContainerEvent listeners = onRelease;
      for (const auto& listener : listeners) listener(id, elements);
    } catch (...) {
      const auto last = detail::TaskKeeper::Take(this);
      throw;
    }
    const auto last = detail::TaskKeeper::Take(this);
    return false;
  }
};

}  // namespace Oskavel::Tools
