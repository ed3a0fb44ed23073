#pragma once
/// The running side of an `AnimatorController`: per layer the current state
/// and its time, and the transition under way, advanced once per animator
/// update.
///
/// Each `Step(dt)`, layer by layer in order:
///  1. the current state's time grows by dt × its speed, and so does the
///     target's while a transition runs;
///  2. a running transition gains dt; once it has lasted its duration the
///     target becomes the current state, keeping its time, and the step
///     ends for this layer;
///  3. otherwise (no transition running) the layer's transitions are tried
///     in file order, "Any" transitions first, and the first whose
///     conditions all hold (and whose exit time is reached, when it has one)
///     fires: the triggers its conditions used are consumed, and the target
///     starts at time 0, at once when the duration is 0, else as the target
///     of a transition from the current state.
/// A running transition is not interrupted: no other fires until it ends.
/// `Play` restarts a state at a normalised time at once, ending any
/// transition, without waiting for the next step.
///
/// What a step played (`Played`): per layer, the state times it moved
/// through, for the clip events; a state that just started, or was
/// restarted by `Play`, is marked so its events at its start time fire.

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/core/handle.hpp"

namespace engine {

/// A state of a layer.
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

/// The transition a layer is in.
struct AnimatorTransitionInfo {
  /// Seconds the transition lasts.
  float duration = 0;
  /// Its progress: 0 at the start, 1 at the end.
  float normalizedTime = 0;
  /// It left from "Any".
  bool anyState = false;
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
  [[nodiscard]] int layerCount() const { return _layerCount; }

  void Step(float dt, const ReadParameter& read, const ConsumeTrigger& consume);

  /// The current state of `layer` (the source while a transition runs); a
  /// default info for a layer that does not exist or has no states.
  [[nodiscard]] AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  /// The target of the running transition; a default info when none runs.
  [[nodiscard]] AnimatorStateInfo GetNextStateInfo(int layer) const;
  [[nodiscard]] bool IsInTransition(int layer) const;
  /// The running transition; a default info when none runs.
  [[nodiscard]] AnimatorTransitionInfo GetTransitionInfo(int layer) const;
  /// Restarts the state whose full path hash or short name hash is
  /// `stateHash` at `normalizedTime`, in `layer`, or with −1 in the first
  /// layer that has it. False (nothing changes) when no layer has it.
  bool Play(int stateHash, int layer = -1, float normalizedTime = 0);
  [[nodiscard]] bool HasState(int layer, int stateHash) const;

  /// Where a layer is: its state and time (seconds × speed since the state
  /// started), and while a transition runs its target, the target's time and
  /// the target's weight (elapsed / duration).
  struct Playing {
    int state = -1;
    float time = 0;
    int next = -1;
    float nextTime = 0;
    float weight = 0;
  };
  [[nodiscard]] Playing PlayingIn(int layer) const {
    const Layer& running = At(layer);
    Playing p{
        .state = running.state, .time = running.time, .next = running.next, .nextTime = running.nextTime};
    if (running.next >= 0) p.weight = std::min(running.elapsed / running.transition->duration, 1.0f);
    return p;
  }

  /// A stretch of state time that the last step moved through.
  struct Played {
    int state = -1;
    float from = 0;
    float to = 0;
    /// The state started at `from`.
    bool started = false;
  };
  /// What the last `Step` played in `layer` (at most two stretches: the
  /// current state's and the target's).
  [[nodiscard]] std::span<const Played> PlayedIn(int layer) const {
    const Layer& running = At(layer);
    return {running.played.data(), running.playedCount};
  }

 private:
  struct Layer {
    int state = -1;
    float time = 0;
    bool fresh = true;
    /// The target of a running transition, or −1.
    int next = -1;
    float nextTime = 0;
    bool nextFresh = false;
    float elapsed = 0;
    const AnimatorTransition* transition = nullptr;
    std::array<Played, 2> played;
    size_t playedCount = 0;
  };
  [[nodiscard]] bool Holds(const AnimatorTransition& t, const Layer& layer, int layerIndex,
                           const ReadParameter& read) const;
  [[nodiscard]] AnimatorStateInfo Info(int layerIndex, int state, float time) const;
  [[nodiscard]] int StateWithHash(int layer, int hash) const;

  Handle<AnimatorController> _controller;
  [[nodiscard]] Layer& At(int layer) { return layer == 0 ? _first : _more[static_cast<size_t>(layer) - 1]; }
  [[nodiscard]] const Layer& At(int layer) const {
    return layer == 0 ? _first : _more[static_cast<size_t>(layer) - 1];
  }

  // The first layer is held in place: most animators have only it.
  Layer _first;
  std::vector<Layer> _more;
  int _layerCount = 0;
};

}  // namespace engine
