#pragma once
/// Keyframed curves: `Keyframe` and `AnimationCurve`.
///
/// A curve holds keys sorted by time, no two at the same time. Between two
/// neighbouring keys a and b it is the cubic Hermite segment through their
/// values, with a's out-tangent and b's in-tangent as slopes (value per
/// second). With s = (t - a.time) / (b.time - a.time) and d = b.time - a.time:
///
///     h(s) = (2s³ - 3s² + 1)·a.value + (s³ - 2s² + s)·d·a.outTangent
///          + (-2s³ + 3s²)·b.value + (s³ - s²)·d·b.inTangent
///
/// An infinite tangent on either side makes the segment a step that holds
/// a.value up to b.time. Before the first key the `preWrapMode` applies,
/// after the last the `postWrapMode`: `Clamp` holds the end key's value,
/// `Loop` repeats the key range, `PingPong` plays it forwards and backwards.
/// A curve with one key is that key's value everywhere; one with no keys is 0.
///
/// In scene files:
///     {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...],
///      "preWrapMode": "Clamp", "postWrapMode": "PingPong"}
/// Keys may come in any order; two keys at the same time are an error that
/// names the file and the key.

#include <limits>
#include <utility>
#include <vector>

#include "engine/scene/fields.hpp"

namespace engine {

/// One key of a curve. Tangents are slopes in value units per second.
struct Keyframe {
  /// Seconds (or whatever unit the curve's user gives its time axis).
  float time = 0;
  float value = 0;
  /// Slope arriving at the key, from the segment before it.
  float inTangent = 0;
  /// Slope leaving the key, into the segment after it.
  float outTangent = 0;

  static void Describe(Fields<Keyframe>& f);
};

/// What a curve does outside its key range.
enum class WrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

template <>
struct EnumNames<WrapMode> {
  static constexpr std::pair<WrapMode, const char*> values[] = {
      {WrapMode::Clamp, "Clamp"}, {WrapMode::Loop, "Loop"}, {WrapMode::PingPong, "PingPong"}};
};

class AnimationCurve {
 public:
  /// A tangent that makes its segment a step.
  static constexpr float kStepTangent = std::numeric_limits<float>::infinity();

  AnimationCurve() = default;
  /// Sorts the keys by time; of keys that share a time, the first stays.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd);
  /// one key when the times are equal.
  [[nodiscard]] static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd,
                                             float valueEnd);
  /// An S-curve with flat tangents at both ends; one key when the times are equal.
  [[nodiscard]] static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                                float valueEnd);
  /// `value` from timeStart to timeEnd (two flat keys).
  [[nodiscard]] static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  /// The curve's value at `time` (see the header comment).
  [[nodiscard]] float Evaluate(float time) const;

  /// Inserts a key in time order and returns its index, or -1 (nothing
  /// added) when a key already sits at that time.
  int AddKey(const Keyframe& key);
  /// A key with flat tangents.
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  /// Removes the key at `index`; does nothing outside [0, length).
  void RemoveKey(int index);

  /// The keys in time order.
  [[nodiscard]] const std::vector<Keyframe>& keys() const { return _keys; }
  /// Replaces every key (sorted as by the constructor).
  void SetKeys(std::vector<Keyframe> keys);
  /// The number of keys.
  [[nodiscard]] int length() const { return static_cast<int>(_keys.size()); }

  WrapMode preWrapMode = WrapMode::Clamp;
  WrapMode postWrapMode = WrapMode::Clamp;

  static void Describe(Fields<AnimationCurve>& f);

 private:
  friend struct FieldCodec<AnimationCurve>;
  [[nodiscard]] float Wrap(float time) const;
  [[nodiscard]] static float Segment(const Keyframe& a, const Keyframe& b, float time);

  std::vector<Keyframe> _keys;
};

/// Loads like any described record, then puts the keys in time order and
/// refuses two keys at one time.
template <>
struct FieldCodec<AnimationCurve> {
  static void Load(AnimationCurve& v, const Json& j, LoadContext& ctx);
  static void Copy(AnimationCurve& d, const AnimationCurve& s, CopyContext&) { d = s; }
};

}  // namespace engine
