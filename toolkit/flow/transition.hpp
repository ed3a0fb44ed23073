#pragma once
/// `Transition`: the curtain in front of scene changes. It lives on the
/// curtain object, which it keeps across scene loads and which is inactive
/// while idle. A scene transition closes the curtain, loads the main scene
/// (replacing the loaded ones) and then the secondary ones (added to it),
/// waits at least `delay` after closing and then the caller's condition, and
/// opens again. `InOutTransition` closes and opens around the caller's
/// actions without loading. One transition runs at a time.
///
/// Announced to the listeners, in order: `PreClosing`, `Closing`, `Closed`,
/// `Loaded`, `PreOpening`, `Opening`, `Open`.
///
/// Each animated phase plays its trigger (`inTrigger` to close, `outTrigger`
/// to open) on the animator of `inTrigger`'s object, waits one frame, then
/// waits for that animator to leave the state it was in or to start a
/// transition, for at most `triggerTimeout` seconds. The phase lasts the new
/// state's length (with a transition: its duration plus the target's
/// length). When the animator does not react in time, or there is none, an
/// error naming the trigger is logged and the phase lasts 0.
///
/// Listeners are called in the order they were added, from a copy of the
/// list taken when the state is announced; one whose owner is destroyed (or
/// being destroyed) is skipped, one that throws is logged and the others
/// still run. A scene name that is not in the build list is logged and
/// skipped; the transition goes on. The transition routine always ends by
/// deactivating the curtain and clearing `loading()`, unless `AbortAll` or
/// the curtain's end stopped it.
///
/// A duplicate (the curtain of each scene loaded after the first) hides and
/// destroys its own object at its start. The instance's end, while the world
/// runs, destroys the curtain object.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "toolkit/core/mono_singleton.hpp"
#include "toolkit/playback/animation_trigger.hpp"

namespace Oskavel::Tools {

enum class TransitionState : int {
  Closed = 0,
  Closing = 1,
  Loaded = 2,
  Open = 3,
  Opening = 4,
  PreOpening = 5,
  PreClosing = 6
};

/// "Closed", "Closing", ...
[[nodiscard]] const char* TransitionStateName(TransitionState state);

struct TransitionEvent {
  TransitionState state = TransitionState::Closed;
};

class Transition : public MonoSingleton<Transition> {
 public:
  using Condition = std::function<bool()>;
  using Action = std::function<void()>;
  using Handler = std::function<void(Transition& sender, const TransitionEvent& event)>;

  /// Seconds from the end of closing to `Loaded`, at least.
  float delay = 1.5f;
  /// Seconds between `PreClosing` and the closing animation; every scene
  /// request sets it, also one that is refused.
  float preDelay = 0;
  /// Starts the closing animation; its object's animator is the one both
  /// phases watch.
  DataEnum_Animation inTrigger;
  /// Starts the opening animation.
  DataEnum_Animation outTrigger;
  /// Played at `PreClosing`; its `delay` is the curtain style. Absent when
  /// it names no object.
  AnimationTrigger transitionSelect;
  /// Seconds an animated phase waits for the animator to react.
  float triggerTimeout = 3;

  /// Scene transitions: `names[0]` replaces the loaded scenes, the others
  /// are added. `waitFor` (may be empty) holds the curtain closed until it
  /// returns true.
  void LoadSceneByName_Transition(std::vector<std::string> names, Condition waitFor, float preDelay);
  void LoadSceneByName_Transition(const std::string& name, Condition waitFor, float preDelay);
  /// Curtain only: `transitionHalf` runs behind the closed curtain, then the
  /// curtain waits for `waitFor`, or until `waitForTime` seconds after the
  /// request (closing counts), and opens; `transitionOver` runs after.
  void InOutTransition(Action transitionHalf, Condition waitFor, Action transitionOver);
  void InOutTransition(Action transitionHalf, float waitForTime, Action transitionOver);
  /// Back to idle at once, announcing nothing; scene loads already requested
  /// go on in the engine.
  void AbortAll();
  /// The curtain style `transitionSelect` plays next.
  void SetTransition(int num);

  /// Adds a listener; with an `owner`, it is not called once the owner is
  /// destroyed. Returns the id `RemoveHandler` takes.
  int AddHandler(Handler handler, const engine::Component* owner = nullptr);
  void RemoveHandler(int id);
  /// Announces `state` to the listeners.
  void FireEvent(TransitionState state);

  /// The routines the requests start (on the routine runner).
  engine::Routine LoadScene(std::vector<std::string> names, Condition waitFor);
  engine::Routine LoadScene(std::string name, Condition waitFor);
  engine::Routine InOut(Action transitionHalf, Condition waitFor, Action transitionOver);
  engine::Routine InOut(Action transitionHalf, float waitForTime, Action transitionOver);
  /// Loads `name` asynchronously and waits until it is loaded.
  engine::Routine WaitForScene(std::string name, engine::LoadSceneMode mode);
  engine::Routine Opening();
  engine::Routine Closing();

  /// A transition is running.
  [[nodiscard]] bool loading() const { return _loading; }
  /// The running (or last finished curtain-only) routine.
  [[nodiscard]] engine::RoutineHandle coroutine() const { return _coroutine; }

  void HashState(engine::StateHasher& hash) const override;
  static void Describe(engine::Fields<Transition>& f);

 protected:
  /// Hides the curtain and keeps it across scene loads.
  void Init() override;
  /// Destroys the curtain object (a duplicate's, or the instance's own).
  void Deinit() override;

 private:
  struct Listener {
    int id = 0;
    Handler handler;
    engine::Handle<engine::Component> owner;
  };
  /// Plays `trigger`, waits for the animator, announces `during` and waits
  /// the phase's duration.
  engine::Routine Animate(DataEnum_Animation& trigger, TransitionState during);
  /// The first routine step of a transition: false when one is running.
  bool Begin();
  /// The last step of the transition numbered `run`.
  void End(uint64_t run, bool clearCoroutine);
  /// `condition` made safe to wait on: one that throws is logged and counts
  /// as met.
  static Condition Guarded(Condition condition);
  void RunAction(const Action& action, const char* what);

  bool _loading = false;
  engine::RoutineHandle _coroutine;
  std::vector<Listener> transitionEvent;
  int _nextHandler = 1;
  /// Numbers transitions, so that a routine stopped while it runs does not
  /// end the next one.
  uint64_t _run = 0;
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::TransitionState> {
  using T = Oskavel::Tools::TransitionState;
  static constexpr std::pair<T, const char*> values[] = {
      {T::Closed, "Closed"},   {T::Closing, "Closing"},       {T::Loaded, "Loaded"},        {T::Open, "Open"},
      {T::Opening, "Opening"}, {T::PreOpening, "PreOpening"}, {T::PreClosing, "PreClosing"}};
};
