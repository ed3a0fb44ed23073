#pragma once
/// The running side of an `AnimatorController`: per layer the current state
/// and its time, advanced once per animator update.
///
/// Each `Step(dt)`, layer by layer in order: the current state's time grows
/// by dt × its speed; then the layer's transitions are tried in file order,
/// "Any" transitions first, and the first whose conditions all hold (and
/// whose exit time is reached, when it has one) moves the layer to its
/// target at time 0. Triggers its conditions used are consumed. At most one
/// transition per layer per step; transitions are immediate (no blending).
/// `Play` restarts a state at a normalised time at once, without waiting for
/// the next step.

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/handle.hpp"

namespace engine {

/// The current state of a layer.
struct AnimatorStateInfo {
  int fullPathHash = 0;
  int shortNameHash = 0;
  /// Passes done: 0 at the start, 1 at the end of the first pass; looping
  /// states go on beyond 1, others stay at 1.
  float normalizedTime = 0;
  /// Seconds of one pass at the state's speed.
  float length = 0;
  float speed = 1;
  bool loop = false;

  [[nodiscard]] bool IsName(std::string_view name) const;
};

class AnimatorStateMachine {
 public:
  /// Reads a parameter for a condition (by index in the controller's list).
  using ReadParameter = std::function<float(int index)>;
  /// Consumes a trigger that fired a transition.
  using ConsumeTrigger = std::function<void(int index)>;

  AnimatorStateMachine() = default;
  /// Every layer starts in its default state at time 0.
  explicit AnimatorStateMachine(const AnimatorController* controller);

  [[nodiscard]] const AnimatorController* controller() const { return _controller.Get(); }
  [[nodiscard]] int layerCount() const { return static_cast<int>(_layers.size()); }

  void Step(float dt, const ReadParameter& read, const ConsumeTrigger& consume);

  /// The current state of `layer`; a default info for a layer that does not
  /// exist or has no states.
  [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  /// Restarts the state whose full path hash or short name hash is
  /// `stateHash` at `normalizedTime`, in `layer`, or with −1 in the first
  /// layer that has it. False (nothing changes) when no layer has it.
  bool Play(int stateHash, int layer = -1, float normalizedTime = 0);
  [[nodiscard]] bool HasState(int layer, int stateHash) const;

 private:
  struct Layer {
    int state = -1;
    float time = 0;
  };
  [[nodiscard]] bool Holds(const AnimatorTransition& t, const Layer& layer, int layerIndex,
                           const ReadParameter& read) const;
  [[nodiscard]] float NormalizedTime(int layerIndex, const Layer& layer) const;
  [[nodiscard]] int StateWithHash(int layer, int hash) const;

  Handle<AnimatorController> _controller;
  std::vector<Layer> _layers;
};

}  // namespace engine
