#pragma once
/// The touch contracts. The touch manager meets them on scene components and
/// also reads the component's own enabled flag. `Enabled` is read with
/// `Enabled()` and set with `Enabled(value)`; it is the touchable's own
/// switch, apart from the component's `SetEnabled`.
///
/// What a touchable does: record `pe.IdPointer()` at its press when it tracks
/// a pointer; ignore drag and release records of other pointers (both lists
/// get every pointer's records; a `Cancel` with id −1 asks it to let go of
/// everything); remove its own handlers when its interaction ends (the
/// manager joined them before `OnPress`, once per press).

#include "toolkit/touch/pointer_data.hpp"

namespace Oskavel::Tools {

class ITouchable {
 public:
  virtual ~ITouchable() = default;
  /// The pointer id operating the object, as it recorded it at its press.
  [[nodiscard]] virtual int IdInterraction() const = 0;
  /// Whether the object accepts presses.
  [[nodiscard]] virtual bool Enabled() const = 0;
  virtual void Enabled(bool value) = 0;
  virtual void OnPress(PointerData& pe) = 0;
};

class ITouchableAndRelease : public ITouchable {
 public:
  virtual void OnRelease(PointerData& pe) = 0;
};

class IDragable : public ITouchableAndRelease {
 public:
  virtual void OnDrag(PointerData& pe) = 0;
};

}  // namespace Oskavel::Tools
