/*
 * Turns finger rays into knob values by meeting them with a plane fixed at `Start`, one knob
 * projecting the point onto a rail, the other taking its vertical travel. A press stores the
 * pointer's id and opens the drag; drag and release records then pass the `nob` filters, so
 * records before a press change nothing. The rail knob also runs a stopwatch routine beside its
 * drags, and the two share `timer`, `_startedDrag` and `_stopWatch` to pair each begin event with
 * one end event.
 */
#include "game/contraptions/linear_nob_emitter.hpp"

#include <cstdio>
#include <limits>
#include <string>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"
#include "game/contraptions/debug_marks.hpp"
#include "game/contraptions/nob_emitter.hpp"
#include "toolkit/core/coroutine_holder.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(LinearNob_Emitter, "Oskavel.TumboKruffel.LinearNob_Emitter");
TUMBO_COMPONENT(LinearNobPlan_Emitter, "Oskavel.TumboKruffel.LinearNobPlan_Emitter");

namespace {

/// A float as the log shows it ("0.25").
std::string Number(float v) {
  char text[32];
  // `%g` keeps six significant digits and drops trailing zeros, so 100 / 3 reads 33.3333.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

void FireAll(std::vector<Tools::Selector>& selectors) {
  for (size_t i = 0; i < selectors.size(); ++i) selectors[i].Fire();
}

}  // namespace

void DragPlane::Take(const engine::Transform& t) {
  _initialBackward = -t.forward();
  _initialPosition = t.position();
}

std::optional<engine::Vector3> DragPlane::Hit(const engine::Ray& ray) const {
  const float k = glm::dot(ray.direction, _initialBackward);
  // The negated test turns away a NaN as well as zero and negative values, so the division below
  // has a positive divisor.
  if (!(k > std::numeric_limits<float>::denorm_min())) return std::nullopt;
  // The direction needs no unit length, as k scales with it: origin (0, 0, −10), direction (0, 0,
  // 2) and a plane through zero with backward (0, 0, 1) give k = 2, factor 10 / 2 = 5 and the hit
  // (0, 0, 0).
  const engine::Vector3 hit =
      ray.origin + ray.direction * (glm::dot(_initialPosition - ray.origin, _initialBackward) / k);
  DrawRayTo(ray, hit, engine::Color{1, 1, 1, 1});
  return hit;
}

// LinearNob_Emitter

void LinearNob_Emitter::Describe(engine::Fields<LinearNob_Emitter>& f) {
  f.Add("receivers", &LinearNob_Emitter::receivers)
      .Add("limitMin", &LinearNob_Emitter::limitMin)
      .Add("limitMax", &LinearNob_Emitter::limitMax)
      .Add("nobValue", &LinearNob_Emitter::nobValue)
      .Add("resetValueOnRelease", &LinearNob_Emitter::resetValueOnRelease)
      .Add("valueToResetOnRelease", &LinearNob_Emitter::valueToResetOnRelease)
      .Add("onBeginDrag", &LinearNob_Emitter::onBeginDrag)
      .Add("onEndDrag", &LinearNob_Emitter::onEndDrag)
      .Add("onRelease", &LinearNob_Emitter::onRelease);
}

int LinearNob_Emitter::IdInterraction() const { throw engine::NotImplementedError(); }

void LinearNob_Emitter::Enabled(bool) { throw engine::NotImplementedError(); }

// Projects p onto the rail and is not clamped. With limits at x = 2 and x = 6, a point at x = 3
// gives 4 / 16 = 0.25, whatever its distance from the rail. A missing limit or a rail of no length
// gives 0.
float LinearNob_Emitter::RailParameter(engine::Vector3 p) const {
  const engine::Transform* a = limitMin.Get();
  const engine::Transform* b = limitMax.Get();
  if (a == nullptr || b == nullptr) return 0;
  const engine::Vector3 rail = b->position() - a->position();
  const float length2 = glm::dot(rail, rail);
  return length2 > 0 ? glm::dot(p - a->position(), rail) / length2 : 0;
}

std::optional<float> LinearNob_Emitter::FingerProjection(const Tools::PointerData& pe) const {
  const std::optional<engine::Vector3> hit = Hit(pe.Ray);
  if (!hit) return std::nullopt;
  // The offset comes off before the clamp, so a finger beyond the end can still hold the handle
  // exactly at 0 or 1.
  return engine::Clamp01(RailParameter(*hit) - dragOffset);
}

void LinearNob_Emitter::Place(float t) {
  const engine::Transform* a = limitMin.Get();
  const engine::Transform* b = limitMax.Get();
  if (a == nullptr || b == nullptr) return;
  transform().SetPosition(engine::Lerp(a->position(), b->position(), t));
}

void LinearNob_Emitter::Start() {
  nob::NotifyStart(receivers, nobValue);
  // The plane is taken before `Place` moves the handle, so it passes through the position the
  // object had at start, not the one on the rail.
  Take(transform());
  Place(nobValue / 100);
}

void LinearNob_Emitter::HashState(engine::StateHasher& hash) const {
  hash.Add(nobValue).Add(_isDragEnable).Add(_startedDrag).Add(_lastLerpPosition).Add(timer).Add(dragOffset);
}

void LinearNob_Emitter::OnPress(Tools::PointerData& pe) {
  // Must be cleared before `FingerProjection`, which subtracts it; the last drag's offset would
  // otherwise skew the new one.
  dragOffset = 0;
  idInteraction = pe.IdPointer();
  _isDragEnable = true;
  engine::Log::Info("Press " + name());
  const std::optional<float> finger = FingerProjection(pe);
  // The value is read back from where the handle stands, which replaces a value that an earlier
  // release reset without moving the handle.
  nobValue = RailParameter(transform().position()) * 100;
  engine::Log::Info("Nob Value " + Number(nobValue));
  // The handle's own rail position, so the first drag reports its real travel.
  _lastLerpPosition = nobValue / 100;
  // With the finger at 0.5 and the handle at 0.4 the offset is 0.1, so a drag to 0.7 puts the
  // handle at 0.6.
  dragOffset = finger ? *finger - _lastLerpPosition : 0;
  engine::Log::Info("Drag Offset " + Number(dragOffset));
  NotifyEach(receivers, [this](Nob_Receiver& r) { r.OnPress(nobValue); });
}

void LinearNob_Emitter::OnDrag(Tools::PointerData& pe) {
  if (!nob::Drags(_isDragEnable, idInteraction, pe)) return;
  const std::optional<float> projection = FingerProjection(pe);
  if (!projection) return;
  const float t = *projection;
  Place(t);
  nobValue = t * 100;
  const float change = (t - _lastLerpPosition) * 100;
  NotifyEach(receivers, [this, change](Nob_Receiver& r) { r.OnNotify(nobValue, change); });
  // Only a changed position refills the timer; records that repeat the same one, as at a rail end,
  // let it run out while the finger is down.
  if (t != _lastLerpPosition) {
    // Set before the routine starts, whose loop would end at once on a spent timer.
    timer = kStillTime;
    if (!_startedDrag) {
      _startedDrag = true;
      _stopWatch = Tools::CoroutineHolder::HoldCoroutine(StopWatch(), this);
      FireAll(onBeginDrag);
    }
  }
  _lastLerpPosition = t;
}

// Counts `timer` down by frame time while `OnDrag` keeps refilling it, so one routine serves a
// whole movement however many records arrive.
engine::Routine LinearNob_Emitter::StopWatch() {
  while (timer > 0) {
    co_await engine::NextFrame{};
    timer -= engine::Time::deltaTime();
  }
  // The handle and the flag are cleared before the selectors fire, so an `EndDrag` that follows
  // finds nothing to stop and fires no second end event. The next movement starts a new routine.
  _stopWatch.Reset();
  const bool held = _isDragEnable && _startedDrag;
  _startedDrag = false;
  if (held) FireAll(onEndDrag);
}

// Stops a running stopwatch first, so it cannot outlive the release. When the stopwatch has
// already ended the drag, `_startedDrag` is false and nothing fires.
void LinearNob_Emitter::EndDrag() {
  if (_stopWatch) {
    if (Tools::CoroutineHolder* holder = Tools::CoroutineHolder::Instance())
      holder->StopCoroutine(_stopWatch);
    _stopWatch.Reset();
  }
  if (!_startedDrag) return;
  _startedDrag = false;
  FireAll(onEndDrag);
}

void LinearNob_Emitter::OnRelease(Tools::PointerData& pe) {
  if (!nob::Releases(_isDragEnable, idInteraction, pe)) return;
  engine::Log::Info("Release " + name());
  _isDragEnable = false;
  // Receivers get the dragged value because this runs before the reset below.
  NotifyEach(receivers, [this](Nob_Receiver& r) { r.OnRelease(nobValue); });
  if (resetValueOnRelease) nobValue = valueToResetOnRelease;
  EndDrag();
  FireAll(onRelease);
  nob::LeaveLists(*this);
}

// LinearNobPlan_Emitter

void LinearNobPlan_Emitter::Describe(engine::Fields<LinearNobPlan_Emitter>& f) {
  f.Add("receivers", &LinearNobPlan_Emitter::receivers)
      .Add("slotMachine", &LinearNobPlan_Emitter::slotMachine)
      .Add("nobValue", &LinearNobPlan_Emitter::nobValue)
      .Add("_enabled", &LinearNobPlan_Emitter::_enabled);
}

int LinearNobPlan_Emitter::IdInterraction() const { throw engine::NotImplementedError(); }

void LinearNobPlan_Emitter::Start() {
  nob::NotifyStart(receivers, nobValue);
  Take(transform());
}

void LinearNobPlan_Emitter::HashState(engine::StateHasher& hash) const {
  hash.Add(nobValue).Add(_isDragEnable).Add(_lastPosition).Add(_enabled);
}

void LinearNobPlan_Emitter::OnPress(Tools::PointerData& pe) {
  idInteraction = pe.IdPointer();
  _isDragEnable = true;
  engine::Log::Info("Press " + name());
  // The first drag measures its travel from the point touched at the press.
  _lastPosition = pe.HitPosition;
  engine::Log::Info("Nob Value " + Number(nobValue));
  NotifyEach(receivers, [this](Nob_Receiver& r) { r.OnPress(nobValue); });
}

void LinearNobPlan_Emitter::OnDrag(Tools::PointerData& pe) {
  if (!nob::Drags(_isDragEnable, idInteraction, pe)) return;
  const std::optional<engine::Vector3> hit = Hit(pe.Ray);
  if (!hit) return;
  const float dy = hit->y - _lastPosition.y;
  _lastPosition = *hit;
  // Sent before `nobValue` is overwritten: after travels of 0.2 and 0.3 the second call carries
  // value 0.2 and change 0.3. Swapping the two steps would send 0.3 twice.
  NotifyEach(receivers, [this, dy](Nob_Receiver& r) { r.OnNotify(nobValue, dy); });
  nobValue = dy;
}

void LinearNobPlan_Emitter::OnRelease(Tools::PointerData& pe) {
  if (!nob::Releases(_isDragEnable, idInteraction, pe)) return;
  engine::Log::Info("Release " + name());
  _isDragEnable = false;
  NotifyEach(receivers, [](Nob_Receiver& r) { r.OnRelease(0); });
  // Receivers have heard the release by the time the machine applies its result; an unset machine
  // is skipped.
  if (SlotMachine* machine = slotMachine.Get()) machine->ApplyResult();
  nob::LeaveLists(*this);
}

}  // namespace Oskavel::TumboKruffel
