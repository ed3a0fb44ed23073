#pragma once
/// Keeps the owners of runner tasks (players, selector countdowns) alive
/// while their task is registered: the runner holds only a plain pointer.
/// An owner is kept from `Keep` until `Take`, or until the world ends (the
/// keeper is a world attachment, released after the world's objects, so a
/// task dropped unfinished at the end leaks nothing).

#include <memory>
#include <unordered_map>

#include "engine/scene/world.hpp"

namespace Oskavel::Tools::detail {

class TaskKeeper {
 public:
  explicit TaskKeeper(engine::World&) {}

  /// Keeps `owner` (again: once).
  static void Keep(std::shared_ptr<void> owner) {
    if (TaskKeeper* k = Current()) k->_kept.emplace(owner.get(), std::move(owner));
  }
  /// Stops keeping `owner` and hands its last reference to the caller, so an
  /// owner that takes itself from inside its own task ends after the caller
  /// lets go.
  [[nodiscard]] static std::shared_ptr<void> Take(const void* owner) {
    TaskKeeper* k = Current();
    if (k == nullptr) return nullptr;
    const auto it = k->_kept.find(owner);
    if (it == k->_kept.end()) return nullptr;
    std::shared_ptr<void> out = std::move(it->second);
    k->_kept.erase(it);
    return out;
  }

 private:
  static TaskKeeper* Current() {
    engine::World* w = engine::World::Current();
    return w ? &w->Attachment<TaskKeeper>() : nullptr;
  }
  std::unordered_map<const void*, std::shared_ptr<void>> _kept;
};

}  // namespace Oskavel::Tools::detail
