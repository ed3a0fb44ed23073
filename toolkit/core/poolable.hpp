#pragma once
/// `Poolable`: a per-frame task of the routine runner, an owner object and
/// one of its operations `bool Operation()` (see bound_operation.hpp for
/// equality). True asks to be called again next frame, false to be removed.
/// Owners release their tasks before they are deleted.

#include "toolkit/core/bound_operation.hpp"

namespace Oskavel::Tools {

class Poolable : public BoundOperation<bool()> {
 public:
  using BoundOperation::BoundOperation;
};

}  // namespace Oskavel::Tools
