/*
 * Builds, edits, loads and evaluates keyframed curves. Key lists given as a whole pass through
 * SetKeys, which sorts them, and AddKey inserts at the sorted place, so Evaluate can use a binary
 * search. Evaluate maps a time outside the keys back into their range with Wrap, then gives the
 * two neighbouring keys to Segment. Loading checks the keys for shared times before it hands them
 * to SetKeys, which would drop duplicates silently.
 */
#include "engine/animation/curve.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "engine/core/math.hpp"

namespace engine {
namespace {

bool EarlierKey(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

void Keyframe::Describe(Fields<Keyframe>& f) {
  f.Add("time", &Keyframe::time)
      .Add("value", &Keyframe::value)
      .Add("inTangent", &Keyframe::inTangent)
      .Add("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::Describe(Fields<AnimationCurve>& f) {
  f.Add("keys", &AnimationCurve::_keys)
      .Add("preWrapMode", &AnimationCurve::preWrapMode)
      .Add("postWrapMode", &AnimationCurve::postWrapMode);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // The sort must be stable: unique keeps the first of each equal run, which is then the key that
  // came first in the caller's list.
  std::stable_sort(keys.begin(), keys.end(), EarlierKey);
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  _keys = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would make the slope below divide by zero.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve(
      {Keyframe{timeStart, valueStart, slope, slope}, Keyframe{timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
  return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}, Keyframe{timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return EaseInOut(timeStart, value, timeEnd, value);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // Finds the first key not earlier than the new one, so a clash in time can only be at this
  // place. With keys at 0, 1 and 2, a key at 1.5 gets index 2.
  const auto at = std::lower_bound(_keys.begin(), _keys.end(), key, EarlierKey);
  if (at != _keys.end() && at->time == key.time) return -1;
  const auto index = at - _keys.begin();
  _keys.insert(at, key);
  return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  _keys.erase(_keys.begin() + index);
}

float AnimationCurve::Wrap(float time) const {
  // Needs at least one key; Evaluate has returned already when there are fewer than two.
  const float first = _keys.front().time;
  const float last = _keys.back().time;
  const WrapMode mode = time < first ? preWrapMode : postWrapMode;
  const float span = last - first;
  switch (mode) {
    case WrapMode::Loop:
      // With keys from 1 to 3, time 4 lies 3 past the first key; taking off one span of 2 leaves
      // 1, so it reads as time 2.
      return first + Repeat(time - first, span);
    case WrapMode::PingPong:
      return first + PingPong(time - first, span);
    case WrapMode::Clamp:
      break;
  }
  return std::clamp(time, first, last);
}

float AnimationCurve::Segment(const Keyframe& a, const Keyframe& b, float time) {
  // Tested before the polynomial, where an infinite tangent times a zero weight would give NaN at
  // the segment's start.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float d = b.time - a.time;
  const float s = (time - a.time) / d;
  const float s2 = s * s;
  const float s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * d * a.outTangent +
         (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * d * b.inTangent;
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (_keys.size() == 1) return _keys.front().value;
  if (time < _keys.front().time || time > _keys.back().time) time = Wrap(time);
  // The first key after `time`; the segment is the one that ends there.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  // At the last key's own time no key is later, so there is no segment to evaluate.
  if (next == _keys.end()) return _keys.back().value;
  if (next == _keys.begin()) return _keys.front().value;
  return Segment(*(next - 1), *next, time);
}

void FieldCodec<AnimationCurve>::Load(AnimationCurve& v, const Json& j, LoadContext& ctx) {
  detail::LoadRecord(&v, RecordFields<AnimationCurve>(), j, ctx);
  // Sorts indexes rather than keys, so an error can still name a key by its position in the file.
  std::vector<size_t> order(v._keys.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return v._keys[a].time < v._keys[b].time; });
  for (size_t i = 1; i < order.size(); ++i) {
    const Keyframe& key = v._keys[order[i]];
    if (key.time != v._keys[order[i - 1]].time) continue;
    PointerScope keys(ctx, "keys");
    // Points at the later of the two in the file: times 0, 2, 0 give the order 0, 2, 1, and the
    // error names key 2.
    PointerScope at(ctx, std::max(order[i], order[i - 1]));
    std::ostringstream problem;
    problem << "two keys at time " << key.time;
    ctx.Fail(problem.str());
  }
  v.SetKeys(std::move(v._keys));
}

}  // namespace engine
