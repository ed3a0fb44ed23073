#pragma once
/// `PointerHandlers`: the touch manager's multicast lists (`OnRelease`,
/// `OnDrag`). A handler is an owner and one of its `void(PointerData&)`
/// operations; adding is additive (a handler added twice is called twice)
/// and each removal takes out one entry, the last equal one.
///
/// A handler whose owner is a component is skipped and dropped once that
/// component is deleted. `Invoke` calls a snapshot of the list, so handlers
/// that add or remove handlers do not disturb it (one removed by an earlier
/// handler of the same call is still called); a handler that throws is
/// removed and the call goes on with the next.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "toolkit/core/bound_operation.hpp"
#include "toolkit/touch/pointer_data.hpp"
#include "toolkit/touch/touchable.hpp"

namespace Oskavel::Tools {

class PointerHandler {
 public:
  PointerHandler() = default;
  template <class Owner>
  PointerHandler(Owner* owner, void (Owner::*operation)(PointerData&)) : _operation(owner, operation) {
    if constexpr (std::is_polymorphic_v<Owner>) {
      if (auto* component = dynamic_cast<engine::Component*>(owner)) {
        _component = component;
        _tracked = true;
      }
    }
  }

  /// The release handler of a touchable, as the manager joins it at a press.
  [[nodiscard]] static PointerHandler Release(ITouchableAndRelease& t) {
    return PointerHandler(&t, &ITouchableAndRelease::OnRelease);
  }
  /// The drag handler of a touchable, as the manager joins it at a press.
  [[nodiscard]] static PointerHandler Drag(IDragable& t) { return PointerHandler(&t, &IDragable::OnDrag); }

  void operator()(PointerData& data) const { _operation(data); }
  /// False once its owner component was deleted.
  [[nodiscard]] bool alive() const { return !_tracked || _component.Get() != nullptr; }

  friend bool operator==(const PointerHandler& a, const PointerHandler& b) {
    return a._operation == b._operation;
  }

 private:
  BoundOperation<void(PointerData&)> _operation;
  engine::Handle<engine::Component> _component;
  bool _tracked = false;
};

class PointerHandlers {
 public:
  void Add(const PointerHandler& handler) { _handlers.push_back(handler); }
  /// Removes the last entry equal to `handler`; false when there is none.
  bool Remove(const PointerHandler& handler);
  [[nodiscard]] bool empty() const { return _handlers.empty(); }
  [[nodiscard]] int Count(const PointerHandler& handler) const;
  [[nodiscard]] size_t size() const { return _handlers.size(); }
  void Clear() { _handlers.clear(); }

  /// Calls a snapshot of the handlers with `data` (see above).
  void Invoke(PointerData& data);

 private:
  std::vector<PointerHandler> _handlers;
};

}  // namespace Oskavel::Tools
