#pragma once
/// `Selector`: the trigger event owners hold in lists. It names a controller
/// and some of its container ids, each with a play type, and applies them
/// at once, after a fixed or random delay, or with a probability.
///
/// `Fire()` clears `paused`, then by `typeCondition`: `Default` applies every
/// entry at once; `Timed` after `min` seconds; `RangeTimed` after a delay
/// drawn in [min, max]; `Percentage` draws r in [0, 1] and applies every
/// entry at once when r ≤ `min`, none otherwise. Entries with an empty id
/// are skipped. With `useGlobal` each entry goes to every live scene copy of
/// the controller's interaction template (none when the controller is not
/// one: that entry does nothing).
///
/// `Pause()`, `Resume()` and `Abort()` apply every entry with that play type
/// at once, whatever the entry's own type, the condition or the
/// probability: `Pause()` also stops the pending delays from counting down
/// (until `Resume()` or the next `Fire()`), `Abort()` drops them unfired.
///
/// Delays count down once per frame by the scaled frame time, in a task of
/// the routine runner that is registered whenever an entry is delayed and
/// ends when none is pending. A due entry is taken out before it runs, so it
/// may abort or fire its own selector. A pending entry holds its controller
/// as a handle: a controller destroyed meanwhile is not called.
///
/// Copying a selector (as a template copy does) copies its settings, not
/// its pending delays.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/playback/controller.hpp"

namespace Oskavel::Tools {

struct TimerObject {
  /// Seconds left.
  float lifetime = 0;
  std::function<void()> toDo;
};

class Selector {
 public:
  enum class Conditions : int { Default = 0, Timed = 1, RangeTimed = 2, Percentage = 3 };
  enum class PlayType : int { Play = 0, Pause = 1, Resume = 2, Abort = 3 };

  struct SelectionPlayType {
    /// A container id.
    std::string selectedValue;
    PlayType playType = PlayType::Play;

    static void Describe(engine::Fields<SelectionPlayType>& f) {
      f.Add("selectedValue", &SelectionPlayType::selectedValue).Add("playType", &SelectionPlayType::playType);
    }
  };

  Conditions typeCondition = Conditions::Default;
  /// The delay for `Timed`, the lower bound for `RangeTimed`, the
  /// probability (0..1) for `Percentage`.
  float min = 0;
  /// The upper bound for `RangeTimed`.
  float max = 0;
  engine::Handle<Tools::Controller> controller;
  bool useGlobal = false;
  std::vector<SelectionPlayType> selectedValues;

  Selector() = default;
  Selector(const Selector& other);
  Selector& operator=(const Selector& other);
  Selector(Selector&&) noexcept = default;
  Selector& operator=(Selector&&) noexcept = default;
  ~Selector() = default;

  /// A selector with the same settings that shares this one's pending
  /// delays and pause flag (the players of interaction containers drive the
  /// container's own selectors through such aliases).
  [[nodiscard]] Selector Alias();

  [[nodiscard]] Tools::Controller* Controller() const { return controller.Get(); }
  void Fire();
  void Pause();
  void Resume();
  void Abort();
  /// Over all entries, the largest `GetLifetime` of the controller; −1 when
  /// one reports −1; 0 without a controller.
  [[nodiscard]] float GetLifetime() const;
  /// The longest wait left among pending entries; 0 when none.
  [[nodiscard]] float GetDelay() const;

  /// Run-time state.
  [[nodiscard]] const std::vector<TimerObject>& delayed() const;
  [[nodiscard]] bool running() const { return _state && _state->running; }
  [[nodiscard]] bool paused() const { return _state && _state->paused; }

  static void Describe(engine::Fields<Selector>& f) {
    f.Add("typeCondition", &Selector::typeCondition).Add("min", &Selector::min).Add("max", &Selector::max);
    f.Add("controller", &Selector::controller).Add("useGlobal", &Selector::useGlobal);
    f.Add("selectedValues", &Selector::selectedValues);
  }

 private:
  struct State : std::enable_shared_from_this<State> {
    std::vector<TimerObject> delayed;
    bool running = false;
    bool paused = false;
    bool Countdown();
  };
  State& state();
  void Forced(PlayType type);
  void ApplyAll(PlayType forced, bool useOwnType, float delay);
  void Apply(Tools::Controller& c, PlayType t, const std::string& id, float delay);

  std::shared_ptr<State> _state;
};

using SelectionPlayType = Selector::SelectionPlayType;

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::Selector::Conditions> {
  using C = Oskavel::Tools::Selector::Conditions;
  static constexpr std::pair<C, const char*> values[] = {{C::Default, "Default"},
                                                         {C::Timed, "Timed"},
                                                         {C::RangeTimed, "RangeTimed"},
                                                         {C::Percentage, "Percentage"}};
};

template <>
struct engine::EnumNames<Oskavel::Tools::Selector::PlayType> {
  using P = Oskavel::Tools::Selector::PlayType;
  static constexpr std::pair<P, const char*> values[] = {
      {P::Play, "Play"}, {P::Pause, "Pause"}, {P::Resume, "Resume"}, {P::Abort, "Abort"}};
};
