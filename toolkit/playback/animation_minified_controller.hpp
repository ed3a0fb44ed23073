#pragma once
/// Minified clips played through the controller framework.
///
/// A player caches its target's start pose when it starts (local values for
/// the `_Local` spaces, world values for the `_World` ones) and, each frame
/// while not paused, adds the frame time to `loopProgress` and applies the
/// clip's channels at the frame progress, in the order position, scale,
/// rotation. The frame progress, sampled per channel:
///  1. `PingPong` and `loopProgress` at or past `totalDuration`: `pong`
///     toggles;
///  2. `None` and past the end: `loopProgress` goes back to 0 (the clip
///     samples its start); otherwise `loopProgress` wraps modulo
///     `totalDuration`;
///  3. progress = `loopProgress` / `totalDuration`, or 1 minus that in a
///     `pong` pass.
/// A `None` clip therefore ends on its start pose on the step that passes
/// its end, and its lifetime runs out then. A clip of zero total duration
/// samples progress 1, and a `None` one ends at its first step. An aborted
/// player restores the start pose; a natural end leaves the last pose. A
/// world-space scale is set by detaching the target from its parent (world
/// pose kept) and attaching it again. A destroyed target is left alone.

#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/scene/transform.hpp"
#include "toolkit/playback/animation_clip_minified.hpp"
#include "toolkit/playback/container.hpp"
#include "toolkit/playback/controller.hpp"
#include "toolkit/playback/player.hpp"

namespace Oskavel::Tools {

class AnimationMinifiedPlayer final : public PlayerOf<engine::Handle<AnimationClipMinified>> {
 public:
  // What each step reads comes first.
  engine::Handle<engine::Transform> target;
  /// `duration` × `scale`, seconds.
  float totalDuration = 0;
  /// Seconds into the current pass.
  float loopProgress = 0;
  /// The current ping-pong pass runs backwards.
  bool pong = false;
  engine::Vector3 cachedPosition{0, 0, 0};
  engine::Vector3 cachedScale{1, 1, 1};
  engine::Vector3 cachedRotation{0, 0, 0};
  /// The container's `timeScale`.
  float scale = 1;

  /// Caches the start pose and registers the task.
  void Hold() override;
  /// −1 for looping clips, else the whole duration.
  [[nodiscard]] float Lifetime() const override;
  [[nodiscard]] bool ReleaseCondition() override { return lifetime <= 0; }
  /// Restarts the clip from its beginning (pose cache and `pong` stay).
  void Reset() override { loopProgress = 0; }
  void Releasing() override;
  void Updating() override;
  void Pausing() override {}
  void Resuming() override {}

  /// Index of the first custom curve named `name`; −1 when none.
  [[nodiscard]] int GetCustomSettingId(const std::string& name) const;
  /// That custom curve at the frame progress; 0 for an unknown id.
  [[nodiscard]] float Eval(int customSettingID);
  [[nodiscard]] float Eval(const std::string& customSettingName) {
    return Eval(GetCustomSettingId(customSettingName));
  }

 protected:
  void SetLifetime(float /*value*/) override {}

 private:
  /// With the clip the player plays, or none.
  [[nodiscard]] float Progress(const AnimationClipMinified* clip);
  void Apply(const AnimationClipMinified& clip, engine::Transform& t, engine::Vector3 position,
             engine::Vector3 scaleValue, engine::Vector3 rotation, bool usePosition, bool useScale,
             bool useRotation) const;
};

class AnimationMinifiedContainer : public Container<AnimationMinifiedPlayer> {
 public:
  engine::Handle<AnimationClipMinified> clip;
  engine::Handle<engine::Transform> target;
  /// Multiplies the clip's duration: 2 plays half as fast.
  float timeScale = 1;

  /// A started player of `clip` on `target` (`obj` is not used).
  std::shared_ptr<AnimationMinifiedPlayer> Play(engine::Transform& obj) override;

  static void Describe(engine::Fields<AnimationMinifiedContainer>& f) {
    f.Inherit<Container<AnimationMinifiedPlayer>>();
    f.Add("clip", &AnimationMinifiedContainer::clip).Add("target", &AnimationMinifiedContainer::target);
    f.Add("timeScale", &AnimationMinifiedContainer::timeScale);
  }
};

/// With `onlyLastOneInstance` a controller keeps at most one running clip:
/// replaying the running one restarts it in place, playing another aborts
/// the rest (they restore their start pose at their next step).
class AnimationMinifiedController : public ControllerOf<AnimationMinifiedContainer, AnimationMinifiedPlayer> {
 public:
  bool onlyLastOneInstance = false;

  static void Describe(engine::Fields<AnimationMinifiedController>& f) {
    f.Inherit<ControllerOf<AnimationMinifiedContainer, AnimationMinifiedPlayer>>();
    f.Add("onlyLastOneInstance", &AnimationMinifiedController::onlyLastOneInstance);
  }

 protected:
  void AddPlayer(const std::string& id, std::shared_ptr<AnimationMinifiedPlayer> p) override;
};

}  // namespace Oskavel::Tools
