#pragma once
/// Run-time reads of references and list positions that content may have
/// left wrong. A missing reference or an index outside a list does nothing
/// (the helpers return null) and logs one error naming the object and the
/// field, once per component and field, so a broken level is reported without
/// flooding the log.

#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"

namespace engine {

namespace detail {
/// Logs "<object> (<type>): <problem>" once per component and field.
void ReportOnce(const Component& owner, const char* field, const std::string& problem);
}  // namespace detail

/// The target of `ref`, or null after logging that `field` is not set.
template <class T>
[[nodiscard]] T* Require(const Component& owner, const Handle<T>& ref, const char* field) {
  T* target = ref.Get();
  if (target == nullptr) detail::ReportOnce(owner, field, std::string(field) + " is not set");
  return target;
}

/// `list[index]`, or null after logging that the index is outside the list.
template <class V>
[[nodiscard]] V* At(const Component& owner, std::vector<V>& list, int index, const char* field) {
  if (index < 0 || index >= static_cast<int>(list.size())) {
    detail::ReportOnce(owner, field,
                       std::string(field) + "[" + std::to_string(index) + "] is outside the list of " +
                           std::to_string(list.size()));
    return nullptr;
  }
  return &list[static_cast<size_t>(index)];
}

}  // namespace engine
