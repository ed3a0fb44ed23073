#pragma once
/// Minified clips: small data assets that move, rotate and scale one target
/// with three-axis curves over `duration` seconds.
///
/// In a file:
///     {"type": "Oskavel.Tools.AnimationClipMinified", "duration": 2, "loop": "PingPong",
///      "space": "Relatif_Local", "position": {"isUse": true, "curve": {"_curves": [x, y, z]}}}
/// where x, y and z are keyframed curves (engine/animation/curve.hpp) over the
/// progress of one pass, 0 to 1. Rotation values are Euler angles in degrees.

#include <array>
#include <string>
#include <vector>

#include "engine/animation/curve.hpp"
#include "engine/core/math.hpp"
#include "toolkit/core/scriptable_override.hpp"

namespace Oskavel::Tools {

/// Three curves, x, y and z. A new one holds three copies of a flat-tangent
/// curve from (0, 0) to (1, 1), which is 3t² − 2t³ between them.
class AnimationCurveV3 {
 public:
  std::array<engine::AnimationCurve, 3> _curves;

  AnimationCurveV3();

  [[nodiscard]] engine::AnimationCurve& x() { return _curves[0]; }
  [[nodiscard]] engine::AnimationCurve& y() { return _curves[1]; }
  [[nodiscard]] engine::AnimationCurve& z() { return _curves[2]; }
  [[nodiscard]] engine::Vector3 Evaluate(float time) const {
    return {_curves[0].Evaluate(time), _curves[1].Evaluate(time), _curves[2].Evaluate(time)};
  }

  static void Describe(engine::Fields<AnimationCurveV3>& f) { f.Add("_curves", &AnimationCurveV3::_curves); }
};

/// One channel: applied when `isUse` is set.
struct Vector3OverWrite {
  bool isUse = false;
  AnimationCurveV3 curve;

  static void Describe(engine::Fields<Vector3OverWrite>& f) {
    f.Add("isUse", &Vector3OverWrite::isUse).Add("curve", &Vector3OverWrite::curve);
  }
};

/// A named curve that other code samples at the player's progress.
struct CurveByName {
  std::string name;
  engine::AnimationCurve curve;

  static void Describe(engine::Fields<CurveByName>& f) {
    f.Add("name", &CurveByName::name).Add("curve", &CurveByName::curve);
  }
};

class AnimationClipMinified : public ScriptableOverride<AnimationClipMinified> {
 public:
  enum class ELoop : int { None = 0, PingPong = 1, Loop = 2 };
  /// `Relatif_` spaces add the channels to the start pose, `Force_` spaces
  /// set them; `_World` spaces act on world values, `_Local` on local ones.
  enum class ESpace : int { Relatif_World = 0, Relatif_Local = 1, Force_World = 2, Force_Local = 3 };

  Vector3OverWrite position;
  Vector3OverWrite rotation;
  Vector3OverWrite scale;
  std::vector<CurveByName> customCurve;
  /// Seconds of one pass.
  float duration = 1;
  ELoop loop = ELoop::None;
  ESpace space = ESpace::Force_Local;

  void Init() override {}

  static void Describe(engine::Fields<AnimationClipMinified>& f);
};

[[nodiscard]] constexpr bool isRelative(AnimationClipMinified::ESpace s) { return static_cast<int>(s) < 2; }
[[nodiscard]] constexpr bool isWorld(AnimationClipMinified::ESpace s) { return (static_cast<int>(s) & ~2) == 0; }

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::AnimationClipMinified::ELoop> {
  using L = Oskavel::Tools::AnimationClipMinified::ELoop;
  static constexpr std::pair<L, const char*> values[] = {
      {L::None, "None"}, {L::PingPong, "PingPong"}, {L::Loop, "Loop"}};
};

template <>
struct engine::EnumNames<Oskavel::Tools::AnimationClipMinified::ESpace> {
  using S = Oskavel::Tools::AnimationClipMinified::ESpace;
  static constexpr std::pair<S, const char*> values[] = {{S::Relatif_World, "Relatif_World"},
                                                         {S::Relatif_Local, "Relatif_Local"},
                                                         {S::Force_World, "Force_World"},
                                                         {S::Force_Local, "Force_Local"}};
};
