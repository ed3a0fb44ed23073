#pragma once
/// The engine's one math header. Vectors and quaternions are glm's.
///
/// Conventions, decided here once:
/// - Y is up and the frame is left-handed: +Z is forward, +X is right.
/// - Euler angles are in degrees and apply about Z, then X, then Y
///   (rotation = Ry * Rx * Rz); read back, each lies in [0, 360).
/// - `Normalized` of a vector shorter than `kNormalizeEpsilon` is the zero
///   vector and `Atan2(0, 0)` is 0, so no NaN reaches a body, a transform or a
///   camera.
/// - `Clamp(v, lo, hi)` is lo if v < lo, else hi if v > hi, else v, for any
///   bounds (reversed bounds give lo or hi, never an assert).
/// - `WrapIndex(i, n)` wraps a remainder into [0, n) (0 when n <= 0).
/// - `RoundHalfEven` rounds halves to the even neighbour.

#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

/// Colour as linear r, g, b, a in [0, 1].
using Color = glm::vec4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kNormalizeEpsilon = 1e-5f;
inline constexpr float kEpsilon = 1e-6f;

namespace Vectors {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
}  // namespace Vectors

inline const Quaternion kIdentity{1, 0, 0, 0};

template <class T>
[[nodiscard]] constexpr T Clamp(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
[[nodiscard]] constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

/// Linear interpolation with t clamped to [0, 1].
[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
[[nodiscard]] inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
[[nodiscard]] float MoveTowards(float current, float target, float maxDelta);
[[nodiscard]] Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
/// t wrapped into [0, length).
[[nodiscard]] float Repeat(float t, float length);
/// t bouncing between 0 and length.
[[nodiscard]] float PingPong(float t, float length);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
[[nodiscard]] float DeltaAngle(float current, float target);

[[nodiscard]] int WrapIndex(int i, int n);
[[nodiscard]] float RoundHalfEven(float v);
[[nodiscard]] float Atan2(float y, float x);
[[nodiscard]] inline int Sign(float v) { return v < 0 ? -1 : 1; }
[[nodiscard]] inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-7f);
}

[[nodiscard]] Vector3 Normalized(Vector3 v);
[[nodiscard]] Vector2 Normalized(Vector2 v);
[[nodiscard]] inline float Magnitude(Vector3 v) { return glm::length(v); }
[[nodiscard]] inline float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }
/// Unsigned angle between two vectors in degrees; 0 when either is too short.
[[nodiscard]] float Angle(Vector3 from, Vector3 to);
/// Signed angle in degrees from `from` to `to` about `axis` (left-handed).
[[nodiscard]] float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
[[nodiscard]] Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
[[nodiscard]] Vector3 ClampMagnitude(Vector3 v, float maxLength);

/// Rotation from Euler angles in degrees (Z, then X, then Y).
[[nodiscard]] Quaternion Euler(Vector3 degrees);
[[nodiscard]] inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
/// Euler angles in degrees, each in [0, 360).
[[nodiscard]] Vector3 EulerAngles(Quaternion q);
[[nodiscard]] Quaternion AngleAxis(float degrees, Vector3 axis);
/// Rotation whose +Z looks along `forward` with +Y towards `up`; identity for a
/// zero forward.
[[nodiscard]] Quaternion LookRotation(Vector3 forward, Vector3 up = Vectors::up);
[[nodiscard]] Quaternion FromToRotation(Vector3 from, Vector3 to);
[[nodiscard]] Quaternion Slerp(Quaternion a, Quaternion b, float t);
[[nodiscard]] Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
/// Angle in degrees between two rotations.
[[nodiscard]] float Angle(Quaternion a, Quaternion b);

}  // namespace engine
