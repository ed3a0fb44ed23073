/*
 * Supplies the scalar, vector and quaternion helpers on top of glm, with angles in degrees except
 * in `Atan2`. Inputs that have no direction, such as zero vectors, give a fixed result instead of
 * a division by zero. Several helpers build on others here: `PingPong` and `DeltaAngle` on
 * `Repeat`, and the rotation builders on `Normalized`.
 */
#include "engine/core/math.hpp"

#include <algorithm>

#include <glm/gtx/quaternion.hpp>

namespace engine {

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself prevents overshoot: from 9 towards 10 with a step of 3 gives 10,
  // not 12.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + static_cast<float>(Sign(target - current)) * maxDelta;
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 delta = target - current;
  const float dist = glm::length(delta);
  // The second test matters for a negative `maxDelta`, where a zero distance would otherwise reach
  // the division.
  if (dist <= maxDelta || dist < kEpsilon) return target;
  return current + delta / dist * maxDelta;
}

float Repeat(float t, float length) {
  if (length <= 0) return 0;
  // Floor rounds down, so negative input wraps upwards: -30 with length 360 gives 330. The clamp
  // catches rounding just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the second half of the doubled range back: t = 5 with length 3 stays 5 in the range of
  // 6, and gives 3 - 2 = 1.
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Picks the shorter way round: from 10 to 350 is 340, which becomes -20. A half turn stays +180.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

int WrapIndex(int i, int n) {
  if (n <= 0) return 0;
  const int r = i % n;
  // The remainder takes the sign of `i`, so -1 with n = 5 gives -1 and then 4.
  return r < 0 ? r + n : r;
}

// Follows the current floating-point rounding mode; the default one takes 2.5 to 2 and 3.5 to 4.
float RoundHalfEven(float v) { return std::nearbyint(v); }

float Atan2(float y, float x) {
  // Makes the result 0 for signed zeros too, where std::atan2 can return pi.
  if (y == 0.0f && x == 0.0f) return 0.0f;
  return std::atan2(y, x);
}

Vector3 Normalized(Vector3 v) {
  const float len = glm::length(v);
  return len < kNormalizeEpsilon ? Vector3{0, 0, 0} : v / len;
}

Vector2 Normalized(Vector2 v) {
  const float len = glm::length(v);
  return len < kNormalizeEpsilon ? Vector2{0, 0} : v / len;
}

float Angle(Vector3 from, Vector3 to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, for which acos has no result.
  return std::acos(Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  const float unsignedAngle = Angle(from, to);
  const Vector3 c = glm::cross(from, to);
  // glm's cross is the same formula in either handedness; the sign follows it.
  return glm::dot(axis, c) < 0 ? -unsignedAngle : unsignedAngle;
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  const float sq = glm::dot(planeNormal, planeNormal);
  if (sq < kEpsilon) return v;
  // Dividing by the squared length lets the normal have a length other than 1.
  return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
  const float len = glm::length(v);
  if (len > maxLength && len > 0) return v / len * maxLength;
  return v;
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = Normalized(axis);
  if (n == Vector3{0, 0, 0}) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion Euler(Vector3 d) {
  const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vectors::right);
  const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vectors::up);
  const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vectors::forward);
  // The rightmost factor acts first: z, then x, then y. `EulerAngles` relies on this order.
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Snaps a tiny negative angle to 0 instead of showing it as almost 360.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Vector3 EulerAngles(Quaternion q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; rotation = Ry * Rx * Rz gives m12 = -sin(x).
  const float m12 = m[2][1];
  const float x = std::asin(Clamp(-m12, -1.0f, 1.0f));
  float y = 0;
  float z = 0;
  if (std::fabs(m12) < 0.99999f) {
    y = Atan2(m[2][0], m[2][2]);
    z = Atan2(m[0][1], m[1][1]);
  } else {
    // With x near 90 degrees either way, y and z turn about the same axis, so z stays 0 and y
    // carries the whole turn.
    y = Atan2(-m[0][2], m[0][0]);
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = Normalized(forward);
  if (f == Vector3{0, 0, 0}) return kIdentity;
  Vector3 r = Normalized(glm::cross(up, f));
  // An `up` parallel to `f` gives a zero cross product, so another axis takes its place.
  if (r == Vector3{0, 0, 0}) r = Normalized(glm::cross(Vector3{1, 0, 0} == f ? Vectors::forward : Vectors::right, f));
  if (r == Vector3{0, 0, 0}) r = Vectors::right;
  const Vector3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = Normalized(from);
  const Vector3 b = Normalized(to);
  if (a == Vector3{0, 0, 0} || b == Vector3{0, 0, 0}) return kIdentity;
  return glm::rotation(a, b);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle, hence the doubling below.
  const float d = std::fmin(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The step is a fraction of the whole angle: 30 of 90 degrees gives a third, and the cap at 1
  // prevents overshoot.
  return glm::slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace engine
