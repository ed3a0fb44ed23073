#pragma once
/// The hierarchy searches of `GameActions`, which inherits them. Each starts
/// at the transform `from` (none for a missing one) and walks depth first
/// (hierarchy_search.hpp). Names compare in lower case unless
/// `caseSensitive`.

#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/hierarchy_search.hpp"

namespace Oskavel::Tools {

class GameActionsHierarchy {
 public:
  /// The first component of type T.
  template <class T>
  [[nodiscard]] static T* GetComponentHierarchy(const engine::Transform* from) {
    return detail::FirstInHierarchy<T>(from, [](T*) { return true; });
  }
  /// The first component of type T that satisfies `func` (a missing `func`
  /// takes any).
  template <class T>
  [[nodiscard]] static T* GetComponentHierarchy(const engine::Transform* from,
                                                const std::function<bool(T*)>& func) {
    return detail::FirstInHierarchy<T>(from, [&func](T* c) { return !func || func(c); });
  }
  /// The first component of type T on an object whose name equals `name`.
  template <class T>
  [[nodiscard]] static T* GetComponentHierarchy(const engine::Transform* from, const std::string& name,
                                                bool caseSensitive = false) {
    const std::string wanted = caseSensitive ? name : detail::Lower(name);
    return detail::FirstInHierarchy<T>(from, [&](T* c) {
      return (caseSensitive ? c->gameObject().name : detail::Lower(c->gameObject().name)) == wanted;
    });
  }
  /// All components of type T.
  template <class T>
  [[nodiscard]] static std::vector<T*> GetComponentsHierarchy(const engine::Transform* from) {
    return Collect<T>(from, [](T*) { return true; });
  }
  /// Those of them that satisfy `func` (a missing `func` takes all).
  template <class T>
  [[nodiscard]] static std::vector<T*> GetComponentsHierarchy(const engine::Transform* from,
                                                              const std::function<bool(T*)>& func) {
    return Collect<T>(from, [&func](T* c) { return !func || func(c); });
  }
  /// All components of type T on objects whose name contains `contains`.
  template <class T>
  [[nodiscard]] static std::vector<T*> GetComponentsHierarchy(const engine::Transform* from,
                                                              const std::string& contains,
                                                              bool caseSensitive = false) {
    const std::string wanted = caseSensitive ? contains : detail::Lower(contains);
    return Collect<T>(from, [&](T* c) {
      return (caseSensitive ? c->gameObject().name : detail::Lower(c->gameObject().name)).find(wanted) !=
             std::string::npos;
    });
  }

 private:
  template <class T, class F>
  static std::vector<T*> Collect(const engine::Transform* from, F accept) {
    std::vector<T*> out;
    if (from == nullptr) return out;
    auto withDepth = [&accept](T* c, int) { return accept(c); };
    detail::CollectInHierarchy(*from, withDepth, 0, out);
    return out;
  }
};

}  // namespace Oskavel::Tools
