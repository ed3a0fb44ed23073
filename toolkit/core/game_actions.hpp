#pragma once
/// `GameActions`: the stock waits. Each returns a routine that has not
/// started; start it with `CoroutineHolder::HoldCoroutine` or on a component.
/// Each waits once and then calls its callback once; a missing callback ends
/// the routine without effect.

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"
#include "toolkit/core/game_actions_hierarchy.hpp"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace Oskavel::Tools {

class AnimationTrigger;
class DataEnum_Animation;
class DataEnum_Animation_Delayed;
class DataEnum_Animation_RandomDelayed;

class GameActions : public GameActionsHierarchy {
 public:
  using Callback = std::function<void()>;
  /// The objects handed to a callback that takes data.
  using Datas = std::vector<std::any>;
  using DataCallback = std::function<void(Datas&)>;
  using Check = std::function<bool()>;

  /// Until the end of the current frame, after everything has been drawn.
  [[nodiscard]] static engine::Routine WaitEndOfFrame(Callback endCB);
  /// One frame.
  [[nodiscard]] static engine::Routine WaitNull(Callback endCB);
  /// Until `check` holds; it is tested when the wait begins and then once per
  /// frame. A missing `check` counts as satisfied.
  [[nodiscard]] static engine::Routine WaitUntil(Check check, Callback endCB);
  [[nodiscard]] static engine::Routine WaitUntil(Check check, DataCallback endCB, Datas datas);
  /// Records the game clock (scaled seconds of the current frame) when it
  /// starts, then waits while (clock - start) < `time`, tested at once and
  /// then once per frame; a `time` of zero or less ends at the first test.
  [[nodiscard]] static engine::Routine Timer(float time, Callback endCB);
  [[nodiscard]] static engine::Routine Timer(float time, DataCallback endCB, Datas datas);

  /// True when `obj` equals its type's default value (null, zero, empty), or
  /// is a handle that reads none.
  template <class T>
  [[nodiscard]] static bool IsNull(const T& obj);

  /// Animator references played as their own `Play` does
  /// (toolkit/playback/animation_trigger.hpp); a list plays each element in
  /// order, a list of plain references with the immediate behaviour.
  static void PlayAnimations(std::vector<AnimationTrigger>& triggers);
  static void PlayAnimations(AnimationTrigger& trigger);
  static void PlayAnimations(DataEnum_Animation& reference);
  static void PlayAnimations(DataEnum_Animation_Delayed& reference);
  static void PlayAnimations(DataEnum_Animation_RandomDelayed& reference);
  static void PlayAnimations(std::vector<DataEnum_Animation>& references);
  /// Sets the trigger `trigger` on `animator` (on its own object; nothing
  /// when it is missing), switching the object on first; "enable" and
  /// "disable" switch the object instead.
  static void PlayAnimations(engine::Animator* animator, const std::string& trigger);
  /// The same on `gm` with its animator (nothing when `gm` is missing).
  static void PlayAnimations(engine::GameObject* gm, const std::string& trigger);

  /// Plays `clip` on `s` directly, without the pool; nothing when either is
  /// missing.
  static void PlaySound(engine::AudioSource* s, engine::AudioClip* clip);
  /// With `random`, one clip drawn uniformly (none for an empty list);
  /// otherwise each clip in order, each replacing the previous one.
  static void PlaySound(engine::AudioSource* s, const std::vector<engine::AudioClip*>& clip, bool random);
  /// Each clip in order, as `random` false.
  static void PlaySound(engine::AudioSource* s, const std::vector<engine::AudioClip*>& clip) {
    PlaySound(s, clip, false);
  }
};

namespace detail {
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<engine::Handle<T>> : std::true_type {};
}  // namespace detail

template <class T>
bool GameActions::IsNull(const T& obj) {
  if constexpr (detail::IsHandle<T>::value) {
    return obj.Get() == nullptr;
  } else if constexpr (std::is_pointer_v<T>) {
    return obj == nullptr;
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    // A text compares with nullptr by reading it as a C string: an empty
    // text is the none of texts.
    return std::string_view(obj).empty();
  } else if constexpr (requires { obj == nullptr; }) {
    return obj == nullptr;
  } else {
    return obj == T{};
  }
}

}  // namespace Oskavel::Tools
