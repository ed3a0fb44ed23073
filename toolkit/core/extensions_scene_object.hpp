#pragma once
/// `Extensions_SceneObject`: searches below a scene object (depth first, see
/// hierarchy_search.hpp) and adding a copied component. `from` is a scene
/// object or a component's object; a missing one finds none.

#include <functional>
#include <vector>

#include "engine/scene/component_type.hpp"
#include "toolkit/core/extensions_component.hpp"
#include "toolkit/core/hierarchy_search.hpp"

namespace Oskavel::Tools::Extensions {

class Extensions_SceneObject {
 public:
  /// The first component of type T that satisfies `func` (any without one).
  template <class T>
  [[nodiscard]] static T* GetComponentHierarchy(const engine::GameObject* from,
                                                const std::function<bool(T*)>& func = nullptr) {
    if (from == nullptr) return nullptr;
    return detail::FirstInHierarchy<T>(&from->transform(), [&func](T* c) { return !func || func(c); });
  }
  template <class T>
  [[nodiscard]] static T* GetComponentHierarchy(const engine::Component* from,
                                                const std::function<bool(T*)>& func = nullptr) {
    return GetComponentHierarchy<T>(from ? &from->gameObject() : nullptr, func);
  }

  /// All components of type T, each object's own in their order; with
  /// `func`, those for which `func(component, depth)` holds, where depth
  /// starts at `depth` and grows by one below each object that contributed a
  /// component.
  template <class T>
  [[nodiscard]] static std::vector<T*> GetComponentsHierarchy(
      const engine::GameObject* from, const std::function<bool(T*, int)>& func = nullptr, int depth = 0) {
    std::vector<T*> out;
    if (from == nullptr) return out;
    auto accept = [&func](T* c, int d) { return !func || func(c, d); };
    detail::CollectInHierarchy(from->transform(), accept, depth, out);
    return out;
  }
  template <class T>
  [[nodiscard]] static std::vector<T*> GetComponentsHierarchy(
      const engine::Component* from, const std::function<bool(T*, int)>& func = nullptr, int depth = 0) {
    return GetComponentsHierarchy<T>(from ? &from->gameObject() : nullptr, func, depth);
  }

  /// Adds a T to `obj` (it wakes at once on an active object) and returns it
  /// after `GetCopyOf(component)`; none for a missing `obj`.
  template <class T>
  static T* AddComponent(engine::GameObject* obj, const T* component) {
    if (obj == nullptr) return nullptr;
    return Extensions_Component::GetCopyOf(obj->AddComponent<T>(), component);
  }
};

}  // namespace Oskavel::Tools::Extensions
