#pragma once
/// `Extensions_Transform`.

#include <functional>

#include "toolkit/core/hierarchy_search.hpp"

namespace Oskavel::Tools::Extensions {

class Extensions_Transform {
 public:
  /// `action(t)`, then the same for every child, depth first; nothing for a
  /// missing `t` or `action`.
  static void RecursiveAction(engine::Transform* t, const std::function<void(engine::Transform&)>& action) {
    if (t == nullptr || !action) return;
    auto visit = [&action](const engine::Transform& node) {
      action(const_cast<engine::Transform&>(node));
      return false;
    };
    detail::WalkUntil(*t, visit);
  }
  /// The same as `RecursiveAction`.
  static void RecusiveAction(engine::Transform* t, const std::function<void(engine::Transform&)>& action) {
    RecursiveAction(t, action);
  }
};

}  // namespace Oskavel::Tools::Extensions
