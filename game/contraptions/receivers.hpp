#pragma once
/// The receiver contract and the three receiver bases. An emitter holds an
/// ordered array of receivers and calls them synchronously, inside its own
/// touch handler or start, from index 0, re-reading the array at each step;
/// entries that read none (never set, or destroyed) are skipped. Receivers
/// never call back into their emitter.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::TumboKruffel {

class IReceiver {
 public:
  virtual ~IReceiver() = default;
  /// The world position of the receiver's object.
  [[nodiscard]] virtual engine::Vector3 worldPosition() const = 0;
};

/// Receives a notification without value (push buttons).
class Push_Receiver : public engine::MonoBehaviour, public IReceiver {
 public:
  [[nodiscard]] engine::Vector3 worldPosition() const override;
  virtual void OnNotify() {}
};

/// Receives a knob's value and its change.
class Nob_Receiver : public engine::MonoBehaviour, public IReceiver {
 public:
  [[nodiscard]] engine::Vector3 worldPosition() const override;
  virtual void OnNotify(float nobValue, float differenceBetweenLastValue) {}
  virtual void OnRelease(float nobValue) {}
  virtual void OnPress(float nobValue) {}
};

/// Receives the index of a switch's active state.
class Switch_Receiver : public engine::MonoBehaviour, public IReceiver {
 public:
  /// The state index this receiver stands for, given by its switch.
  int _id = 0;

  [[nodiscard]] engine::Vector3 worldPosition() const override;
  virtual void AttributID(int id) { _id = id; }
  virtual void OnNotify(int activeID) {}
};

/// Calls `notify` on each live receiver of `receivers`, in order, re-reading
/// the array at each step.
template <class R, class F>
void NotifyEach(const std::vector<engine::Handle<R>>& receivers, F&& notify) {
  for (size_t i = 0; i < receivers.size(); ++i) {
    if (R* receiver = receivers[i].Get()) notify(*receiver);
  }
}

}  // namespace Oskavel::TumboKruffel
