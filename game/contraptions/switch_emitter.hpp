#pragma once
/// `Switch_Emitter`: a tap switch with one state per entry of `states`. At
/// start it numbers its receivers (`viewer` −1, `states[i]` i) and tells them
/// the state; each press steps to the next state and tells them again: the
/// viewer first, then every state receiver in order, whatever changed.
///
/// The step (`ComputeNextState`), with n states: `Loop` wraps the next index
/// into [0, n); `PingPong` moves by `_direction` and turns round at either
/// end (0, 1, 2, 1, 0, ...), clamping a step past an end back onto it. A
/// switch without states keeps its state. Receivers are notified in every
/// case.

#include <vector>

#include "engine/scene/world_hash.hpp"
#include "game/contraptions/receivers.hpp"
#include "toolkit/touch/touchable.hpp"

namespace Oskavel::TumboKruffel {

class Switch_Emitter : public engine::MonoBehaviour, public Tools::ITouchable {
 public:
  enum class EIncrementation : int32_t { PingPong = 0, Loop = 1 };

  EIncrementation comportment = EIncrementation::PingPong;
  /// The receiver at index i stands for state i.
  std::vector<engine::Handle<Switch_Receiver>> states;
  /// Told about every change without standing for a state.
  engine::Handle<Switch_Receiver> viewer;
  /// The state at start.
  int defaultState = 0;

  /// The active state.
  int _currentState = 0;
  /// +1 or −1: the direction of the next `PingPong` step.
  int _direction = 1;

  static void Describe(engine::Fields<Switch_Emitter>& f);

  void Awake() override { _currentState = defaultState; }
  void Start() override;
  void HashState(engine::StateHasher& hash) const override { hash.Add(_currentState).Add(_direction); }

  /// Raises `engine::NotImplementedError`; the touch manager never reads it.
  [[nodiscard]] int IdInterraction() const override;
  /// Always true.
  [[nodiscard]] bool Enabled() const override { return true; }
  /// Raises `engine::NotImplementedError`.
  void Enabled(bool value) override;
  /// Steps to the next state and notifies.
  void OnPress(Tools::PointerData& pe) override;

  /// Gives the viewer −1 and each state receiver its index.
  void RegisterAnimators();
  /// Tells the viewer, then every state receiver, `_currentState`.
  void ResolveState();
  void ComputeNextState();
};

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::Switch_Emitter::EIncrementation> {
  using E = Oskavel::TumboKruffel::Switch_Emitter::EIncrementation;
  static constexpr std::pair<E, const char*> values[] = {{E::PingPong, "PingPong"}, {E::Loop, "Loop"}};
};
