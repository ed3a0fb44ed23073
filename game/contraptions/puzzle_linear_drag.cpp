/*
 * Lets a finger slide a puzzle piece along one axis between two stops. Sphere sweeps in both
 * directions find the stops, at start and again at each press. A press also fixes the touch plane
 * and the first finger point; each drag record then adds the finger's movement on that plane to
 * the piece's position and clamps the result to the line between the stops. A release can snap the
 * piece to a half-unit grid, fires the end selectors and takes the piece off the touch manager's
 * lists. Drag and release records do nothing without a press before them.
 */
#include "game/contraptions/puzzle_linear_drag.hpp"

#include <cmath>
#include <limits>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/debug.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world_hash.hpp"
#include "game/contraptions/debug_marks.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace Oskavel::TumboKruffel {
namespace {

using engine::Vector3;

/// Seconds a drag record's debug lines stay.
constexpr float kDebugTime = 0.1f;
/// Half the width of the crosses on the stops.
constexpr float kStopMarkSize = 0.05f;

/// `a`, moved half a unit along `axis` when the piece's rounded extent is
/// even and `a` sits on a positive half.
float SnapAxis(float value, float extent, float axis) {
  // Rounds to the nearest half: 1.3 becomes 1.5. With an even extent and axis 1 that moves on to
  // 2, while an odd extent keeps 1.5.
  float a = engine::RoundHalfEven(2 * value) / 2;
  // The extent is rounded first, so 1.9 counts as 2. Its sign is dropped because a rotated size
  // can be negative. An extent of 0, as without a collider, counts as even.
  const bool even = std::fmod(engine::RoundHalfEven(std::fabs(extent)), 2.0f) == 0;
  if (even && std::fmod(a, 1.0f) > 0) a += axis * 0.5f;
  return a;
}

}  // namespace

TUMBO_COMPONENT(Puzzle_LinearDrag, "Oskavel.TumboKruffel.Puzzle_LinearDrag");

void Puzzle_LinearDrag::Describe(engine::Fields<Puzzle_LinearDrag>& f) {
  f.Add("axisOfTranslation", &Puzzle_LinearDrag::axisOfTranslation)
      .Add("axisOfTouch", &Puzzle_LinearDrag::axisOfTouch)
      .Add("snapOnRelease", &Puzzle_LinearDrag::snapOnRelease)
      .Add("_collider", &Puzzle_LinearDrag::_collider)
      .Add("onBeginDrag", &Puzzle_LinearDrag::onBeginDrag)
      .Add("onEndDrag", &Puzzle_LinearDrag::onEndDrag)
      .Add("idInteraction", &Puzzle_LinearDrag::idInteraction);
  f.Operation<&Puzzle_LinearDrag::ComputeLimits>("ComputeLimits");
}

void Puzzle_LinearDrag::Start() {
  // A collider that is already set is kept; otherwise the piece's own box is used.
  if (!_collider) _collider = GetComponent<engine::BoxCollider>();
  ComputeLimits();
}

void Puzzle_LinearDrag::HashState(engine::StateHasher& hash) const {
  hash.Add(_isDragEnable).Add(_limitA).Add(_limitB);
}

int Puzzle_LinearDrag::IdInterraction() const { throw engine::NotImplementedError(); }

void Puzzle_LinearDrag::Enabled(bool) { throw engine::NotImplementedError(); }

Vector3 Puzzle_LinearDrag::Size() const {
  const engine::BoxCollider* box = _collider.Get();
  return box != nullptr ? box->size : Vector3{0, 0, 0};
}

Vector3 Puzzle_LinearDrag::Center() const {
  const engine::BoxCollider* box = _collider.Get();
  return box != nullptr ? box->center : Vector3{0, 0, 0};
}

// The axis picks one component of the size before the rotation. Size (1, 1, 3) with axis (0, 0, 1)
// gives 1.5 along the piece's turned z axis.
Vector3 Puzzle_LinearDrag::VectorAxisHalf() const {
  return transform().rotation() * (Size() * axisOfTranslation) * 0.5f;
}

Vector3 Puzzle_LinearDrag::From(bool way) const {
  return transform().position() + Center() + VectorAxisCast() * (way ? 1.0f : -1.0f);
}

Vector3 Puzzle_LinearDrag::Direction(bool way) const {
  return transform().rotation() * axisOfTranslation * (way ? 1.0f : -1.0f);
}

// Projects t onto the line from min to max and returns its unclamped fraction. From (0, 0, 0) to
// (4, 0, 0), the point (1, 2, 0) gives 4 / 16 = 0.25, its sideways part dropping out. Equal ends
// give 0 instead of a division by zero.
float Puzzle_LinearDrag::ReverseLerpVector3(Vector3 min, Vector3 max, Vector3 t) {
  const Vector3 line = max - min;
  const float length2 = glm::dot(line, line);
  if (!(length2 > 0)) return 0;
  return glm::dot(t - min, line) / length2;
}

void Puzzle_LinearDrag::ComputeLimits() {
  // The stops see neighbours where they stand now, not at the last step.
  engine::Physics::SyncTransforms();
  _limitA = FindClosest(true);
  _limitB = FindClosest(false);
}

// Returns the position the piece would have with its leading face at the first obstacle. For a box
// of size 1 at x = 0 swept towards +x, a hit at x = 3 gives 0 + (3 - 0.5) = 2.5. Without a hit the
// stop is the present position, so the piece cannot move that way.
Vector3 Puzzle_LinearDrag::FindClosest(bool way) const {
  const Vector3 size = glm::abs(Size());
  // Just under half the smallest side, which keeps the sphere clear of surfaces that the piece
  // touches along its flanks.
  const float r = std::min({size.x, size.y, size.z}) * 0.49f;
  const Vector3 d = Direction(way);
  const Vector3 o = From(way) - engine::Normalized(d) * r;
  const Vector3 position = transform().position();
  engine::RaycastHit hit;
  // The sphere starts inside the piece, which the sweep does not report.
  if (!engine::Physics::SphereCast(o, r, d, hit)) return position;
  const Vector3 dir = engine::Normalized(d);
  // Only the hit's distance along the sweep counts, so a hit on the side of the sphere does not
  // shift the stop sideways.
  const Vector3 s = o + dir * glm::dot(hit.point - o, dir);
  const Vector3 face = VectorAxisHalf() * (way ? 1.0f : -1.0f) + position + Center();
  return position + (s - face);
}

// Meets the ray with the plane through _initialPosition that faces axisOfTouch. With axisOfTouch
// (0, 1, 0), a ray straight down from 10 above the plane has k = 1 and travels 10.
bool Puzzle_LinearDrag::TouchPoint(const engine::Ray& ray, Vector3& point) const {
  const Vector3 normal = -axisOfTouch;
  const float k = glm::dot(ray.direction, normal);
  // Rays parallel to the plane or running along axisOfTouch have no usable point; the test also
  // keeps k from being 0 in the division.
  if (!(k > std::numeric_limits<float>::denorm_min())) return false;
  point = ray.origin + ray.direction * (glm::dot(_initialPosition - ray.origin, normal) / k);
  return true;
}

void Puzzle_LinearDrag::OnPress(Tools::PointerData& pe) {
  idInteraction = pe.IdPointer();
  _isDragEnable = true;
  // Must be set before TouchPoint, which uses it as a point of the plane.
  _initialPosition = transform().position();
  if (!TouchPoint(pe.Ray, _lastPosition)) _lastPosition = pe.HitPosition;
  ComputeLimits();
  engine::Log::Info("Press " + name());
  for (Tools::Selector& s : onBeginDrag) s.Fire();
}

void Puzzle_LinearDrag::OnDrag(Tools::PointerData& pe) {
  // A second finger cannot move a piece that is already held.
  if (!_isDragEnable || pe.IdPointer() != idInteraction) return;
  Vector3 p;
  if (!TouchPoint(pe.Ray, p)) return;
  DrawRayTo(pe.Ray, p, engine::Color{0, 1, 0, 1}, kDebugTime);
  const engine::Color cyan{0, 1, 1, 1};
  engine::Debug::DrawLine(_limitA, _limitB, cyan, kDebugTime);
  DrawCross(_limitA, kStopMarkSize, cyan, kDebugTime);
  DrawCross(_limitB, kStopMarkSize, cyan, kDebugTime);
  // Movement is taken from record to record, so the piece does not jump to the finger at the
  // press. The finger point advances even while the piece is held at a stop, so turning back moves
  // the piece at once. A record without a touch point leaves _lastPosition alone, and the next
  // valid one covers the whole way.
  const Vector3 delta = p - _lastPosition;
  _lastPosition = p;
  // Clamped onto the line: a finger past a stop leaves the piece at it.
  const float t = engine::Clamp01(ReverseLerpVector3(_limitA, _limitB, transform().position() + delta));
  // Rebuilding the position from the stops drops any movement off the line. If both stops
  // coincide, the piece goes to that point.
  transform().SetPosition(_limitA + (_limitB - _limitA) * t);
}

void Puzzle_LinearDrag::OnRelease(Tools::PointerData& pe) {
  if (!_isDragEnable) return;
  // A Cancel ends the hold whatever pointer it names; other releases must come from the holder.
  if (pe.IdPointer() != idInteraction && pe.Type() != Tools::PointerData::TypeEvent::Cancel) return;
  engine::Log::Info("Release " + name());
  _isDragEnable = false;
  // Snapping comes before the end selectors fire, so what they start finds the piece in its final
  // place.
  if (snapOnRelease) transform().SetLocalPosition(MyRound(transform().localPosition()));
  for (Tools::Selector& s : onEndDrag) s.Fire();
  if (Tools::TouchEventManager* manager = Tools::TouchEventManager::Instance()) {
    manager->OnRelease.Remove(Tools::PointerHandler::Release(*this));
    manager->OnDrag.Remove(Tools::PointerHandler::Drag(*this));
  }
}

// Rounds x and z and keeps y. The size is turned by the local rotation first, so a piece of size
// (1, 1, 2) turned a quarter about y counts as 2 long on x.
Vector3 Puzzle_LinearDrag::MyRound(Vector3 toRound) const {
  const Vector3 e = transform().localRotation() * Size();
  return {SnapAxis(toRound.x, e.x, axisOfTranslation.x), toRound.y,
          SnapAxis(toRound.z, e.z, axisOfTranslation.z)};
}

}  // namespace Oskavel::TumboKruffel
