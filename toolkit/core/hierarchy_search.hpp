#pragma once
/// Depth-first walks of a scene hierarchy, shared by the searches of
/// `GameActions` and `Extensions_SceneObject`: an object, then each child in
/// child order, each child's subtree completely before the next child;
/// missing children are skipped. Inactive objects are walked too.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace Oskavel::Tools::detail {

/// Calls `visit(transform)` depth first until it returns true; true when it
/// did.
template <class F>
bool WalkUntil(const engine::Transform& t, F& visit) {
  if (visit(t)) return true;
  for (int i = 0; i < t.childCount(); ++i) {
    if (const engine::Transform* child = t.GetChild(i)) {
      if (WalkUntil(*child, visit)) return true;
    }
  }
  return false;
}

/// The first component of type T, depth first, that `accept` takes.
template <class T, class F>
T* FirstInHierarchy(const engine::Transform* from, F accept) {
  if (from == nullptr) return nullptr;
  T* found = nullptr;
  auto visit = [&](const engine::Transform& t) {
    for (T* c : t.gameObject().GetComponents<T>()) {
      if (accept(c)) {
        found = c;
        return true;
      }
    }
    return false;
  };
  WalkUntil(*from, visit);
  return found;
}

/// Every component of type T, depth first, each object's own in their
/// order, that `accept(component, depth)` takes; depth grows by one below
/// each object that contributed a component.
template <class T, class F>
void CollectInHierarchy(const engine::Transform& t, F& accept, int depth, std::vector<T*>& out) {
  bool contributed = false;
  for (T* c : t.gameObject().GetComponents<T>()) {
    if (accept(c, depth)) {
      out.push_back(c);
      contributed = true;
    }
  }
  for (int i = 0; i < t.childCount(); ++i) {
    if (const engine::Transform* child = t.GetChild(i)) {
      CollectInHierarchy(*child, accept, contributed ? depth + 1 : depth, out);
    }
  }
}

[[nodiscard]] inline std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace Oskavel::Tools::detail
