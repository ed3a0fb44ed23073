/*
 * Registers the clip asset under its type name, lists the fields it shares with files and gives
 * new three-axis curves their default shape.
 */
#include "toolkit/playback/animation_clip_minified.hpp"

#include "engine/content/scriptable_object.hpp"

namespace Oskavel::Tools {

TUMBO_DATA_ASSET(AnimationClipMinified, "Oskavel.Tools.AnimationClipMinified");

AnimationCurveV3::AnimationCurveV3() {
  // Progress 0.25 gives 0.15625 and 0.5 gives 0.5 on each axis, so a channel switched on without
  // its own curves runs from 0 to 1.
  const engine::AnimationCurve unit({{0, 0, 0, 0}, {1, 1, 0, 0}});
  _curves = {unit, unit, unit};
}

void AnimationClipMinified::Describe(engine::Fields<AnimationClipMinified>& f) {
  f.Inherit<ScriptableOverride<AnimationClipMinified>>();
  f.Add("position", &AnimationClipMinified::position).Add("rotation", &AnimationClipMinified::rotation);
  f.Add("scale", &AnimationClipMinified::scale).Add("customCurve", &AnimationClipMinified::customCurve);
  f.Add("duration", &AnimationClipMinified::duration).Add("loop", &AnimationClipMinified::loop);
  f.Add("space", &AnimationClipMinified::space);
}

}  // namespace Oskavel::Tools
