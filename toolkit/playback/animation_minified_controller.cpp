/*
 * Plays minified clips on a target transform. The container's `Play` builds a player and calls
 * `Hold`, which caches the start pose and sets the timing; after that `Updating` advances
 * `loopProgress` and writes the channels in use through `Progress` and `Apply`. `Progress` changes
 * `loopProgress` and `pong` while it samples, so the order of calls within a step matters.
 * `Releasing` puts the cached pose back after an abort, and the controller's `AddPlayer` decides
 * whether a new player joins, replaces the live ones or only restarts one of them.
 */
#include "toolkit/playback/animation_minified_controller.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(AnimationMinifiedController, "Oskavel.Tools.AnimationMinifiedController");

using ESpace = AnimationClipMinified::ESpace;
using ELoop = AnimationClipMinified::ELoop;

void AnimationMinifiedPlayer::Hold() {
  const AnimationClipMinified* clip = elements.Get();
  if (const engine::Transform* t = target.Get(); t != nullptr && clip != nullptr) {
    const bool world = isWorld(clip->space);
    cachedPosition = world ? t->position() : t->localPosition();
    cachedScale = world ? t->lossyScale() : t->localScale();
    cachedRotation = world ? t->eulerAngles() : t->localEulerAngles();
  }
  loopProgress = 0;
  pong = false;
  // Without a clip this is 0, so `lifetime` is 0 too and `ReleaseCondition` holds at once.
  totalDuration = (clip != nullptr ? clip->duration : 0) * scale;
  lifetime = totalDuration;
  HoldAs(this);
}

float AnimationMinifiedPlayer::Lifetime() const {
  const AnimationClipMinified* clip = elements.Get();
  return clip != nullptr && clip->loop != ELoop::None ? -1 : totalDuration;
}

inline float AnimationMinifiedPlayer::Progress(const AnimationClipMinified* clip) {
  // A zero-length pass has no inside: it sits at its end.
  if (!(totalDuration > 0)) return 1;
  const ELoop loop = clip != nullptr ? clip->loop : ELoop::None;
  // At exactly the end a pass turns too; otherwise a frame time that divides
  // the duration would wrap without turning and never play backwards.
  if (loop == ELoop::PingPong && loopProgress >= totalDuration) pong = !pong;
  float a = 0;
  if (loop == ELoop::None && loopProgress > totalDuration) {
    loopProgress = 0;
  } else {
    // The wrapped value is stored, so later channels in the same step find it below
    // `totalDuration` and do not toggle `pong` again.
    a = std::fmod(loopProgress, totalDuration);
    loopProgress = a;
  }
  // With a `totalDuration` of 2, a ping-pong pass reaching 2.5 turns and wraps to 0.5, so `t` is
  // 0.25 and the result is 0.75.
  const float t = a / totalDuration;
  return pong ? 1 - t : t;
}

inline void AnimationMinifiedPlayer::Apply(const AnimationClipMinified& clip, engine::Transform& t,
                                    engine::Vector3 position, engine::Vector3 scaleValue,
                                    engine::Vector3 rotation, bool usePosition, bool useScale,
                                    bool useRotation) const {
  const bool world = isWorld(clip.space);
  if (usePosition) world ? t.SetPosition(position) : t.SetLocalPosition(position);
  if (useScale) {
    // Without a parent the local scale is the world scale. Under an unrotated parent of scale 2, a
    // world scale of 3 becomes a local 1.5 once attached again.
    if (world) {
      engine::Transform* parent = t.parent();
      t.SetParent(nullptr, true);
      t.SetLocalScale(scaleValue);
      t.SetParent(parent, true);
    } else {
      t.SetLocalScale(scaleValue);
    }
  }
  if (useRotation) world ? t.SetEulerAngles(rotation) : t.SetLocalEulerAngles(rotation);
}

void AnimationMinifiedPlayer::Updating() {
  const AnimationClipMinified* clip = elements.Get();
  if (clip == nullptr) return;
  loopProgress += engine::Time::deltaTime();
  // Taken before any channel samples, because `Progress` may set `loopProgress` back to 0 and the
  // end would then go unnoticed.
  if (clip->loop == ELoop::None) lifetime = totalDuration - loopProgress;
  engine::Transform* t = target.Get();
  if (t == nullptr) return;
  const bool relative = isRelative(clip->space);
  const engine::Vector3 zero{0, 0, 0};
  // Each channel in use takes its own progress, then is applied.
  if (clip->position.isUse) {
    const engine::Vector3 position =
        (relative ? cachedPosition : zero) + clip->position.curve.Evaluate(Progress(clip));
    Apply(*clip, *t, position, zero, zero, true, false, false);
  }
  if (clip->scale.isUse) {
    // A relative scale is added, not multiplied: a start of 2 with a curve value of 1 gives 3.
    const engine::Vector3 scaleValue =
        (relative ? cachedScale : zero) + clip->scale.curve.Evaluate(Progress(clip));
    Apply(*clip, *t, zero, scaleValue, zero, false, true, false);
  }
  if (clip->rotation.isUse) {
    const engine::Vector3 rotation =
        (relative ? cachedRotation : zero) + clip->rotation.curve.Evaluate(Progress(clip));
    Apply(*clip, *t, zero, zero, rotation, false, false, true);
  }
}

void AnimationMinifiedPlayer::Releasing() {
  if (!abort) return;
  const AnimationClipMinified* clip = elements.Get();
  engine::Transform* t = target.Get();
  // Writes all three channels, including those with `isUse` off, in the space the pose was cached
  // in.
  if (clip != nullptr && t != nullptr)
    Apply(*clip, *t, cachedPosition, cachedScale, cachedRotation, true, true, true);
}

int AnimationMinifiedPlayer::GetCustomSettingId(const std::string& name) const {
  const AnimationClipMinified* clip = elements.Get();
  if (clip == nullptr) return -1;
  for (size_t i = 0; i < clip->customCurve.size(); ++i) {
    if (clip->customCurve[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

float AnimationMinifiedPlayer::Eval(int customSettingID) {
  const AnimationClipMinified* clip = elements.Get();
  // The −1 of a failed name lookup stops here, before `Progress` can change the pass state.
  if (clip == nullptr || customSettingID < 0 || customSettingID >= static_cast<int>(clip->customCurve.size()))
    return 0;
  return clip->customCurve[static_cast<size_t>(customSettingID)].curve.Evaluate(Progress(clip));
}

std::shared_ptr<AnimationMinifiedPlayer> AnimationMinifiedContainer::Play(engine::Transform& /*obj*/) {
  auto player = std::make_shared<AnimationMinifiedPlayer>();
  player->elements = clip;
  player->target = target;
  player->scale = timeScale;
  player->Hold();
  return player;
}

void AnimationMinifiedController::AddPlayer(const std::string& id,
                                            std::shared_ptr<AnimationMinifiedPlayer> p) {
  if (!onlyLastOneInstance || p == nullptr) {
    ControllerOf::AddPlayer(id, std::move(p));
    return;
  }
  bool restarted = false;
  for (auto& [playersId, players] : containers) {
    // Walks a copy, so the loop stays valid if a call on a player changes the list.
    for (const auto& live : std::vector(players)) {
      // Only the first player with the same id and clip restarts; duplicates, and the same clip
      // under another id, are aborted.
      if (!restarted && playersId == id && live->elements.Get() == p->elements.Get()) {
        live->Reset();
        restarted = true;
      } else {
        live->Abort();
      }
    }
  }
  if (restarted) {
    // A player from the container's `Play` is already held, so it must be released or it would
    // drive the target alongside the restarted one.
    p->ReleasePoolable();
  } else {
    ControllerOf::AddPlayer(id, std::move(p));
  }
}

}  // namespace Oskavel::Tools
