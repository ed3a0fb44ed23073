#pragma once
/// Hooks a component's `OnClick` to the `Button` on its object, or logs
/// `missing` at error level when the object has none.

#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/selectable.hpp"

namespace Oskavel::Tools::detail {

template <class T>
void HookButton(T& component, const char* missing) {
  auto* button = component.template GetComponent<engine::Button>();
  if (button == nullptr) {
    engine::Log::Error(missing);
    return;
  }
  button->onClick.AddListener([self = engine::Handle<T>(&component)] {
    if (T* s = self.Get()) s->OnClick();
  });
}

}  // namespace Oskavel::Tools::detail
