#pragma once
/// `Poolable`: a per-frame task of the routine runner, an owner object and
/// one of its operations `bool Operation()` (see bound_operation.hpp for
/// equality). True asks to be called again next frame, false to be removed.
/// Owners release their tasks before they are deleted, or keep themselves
/// alive while registered.
///
/// A task may also name the component that asked for it (`requester`, which
/// `CoroutineHolder::RequestedBy` fills in while it is registered): once that
/// component is destroyed the runner removes the task without calling it.
/// The requester takes no part in equality.

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "toolkit/core/bound_operation.hpp"

namespace Oskavel::Tools {

class Poolable : public BoundOperation<bool()> {
 public:
  using BoundOperation::BoundOperation;

  /// True when the task named a requester that has been destroyed since.
  [[nodiscard]] bool RequesterGone() const { return requester.WasSet() && !requester; }

  engine::Handle<engine::Component> requester;
};

}  // namespace Oskavel::Tools
