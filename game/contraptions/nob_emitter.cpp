/*
 * Holds the pointer filters and list handling shared by the knobs, and a knob turned by circling a
 * finger around a centre on the screen. The press fixes that centre and a first angle; each drag
 * compares its angle with the last, turns the object, moves the value within 0 to 100 and tells
 * the receivers. Release only closes the drag and leaves the touch lists, without telling
 * receivers.
 */
#include "game/contraptions/nob_emitter.hpp"

#include <cmath>

#include "engine/core/error.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Nob_Emitter, "Oskavel.TumboKruffel.Nob_Emitter");

namespace nob {

bool Drags(bool held, int holder, const Tools::PointerData& pe) { return held && pe.IdPointer() == holder; }

// A cancel record ends the hold whichever pointer it names; other records must come from the
// holder.
bool Releases(bool held, int holder, const Tools::PointerData& pe) {
  return held && (pe.IdPointer() == holder || pe.Type() == Tools::PointerData::TypeEvent::Cancel);
}

void LeaveLists(Tools::IDragable& knob) {
  if (Tools::TouchEventManager* manager = Tools::TouchEventManager::Instance()) {
    manager->OnRelease.Remove(Tools::PointerHandler::Release(knob));
    manager->OnDrag.Remove(Tools::PointerHandler::Drag(knob));
  }
}

void NotifyStart(const std::vector<engine::Handle<Nob_Receiver>>& receivers, float value) {
  NotifyEach(receivers, [value](Nob_Receiver& r) { r.OnNotify(value, 0); });
}

}  // namespace nob

void Nob_Emitter::Describe(engine::Fields<Nob_Emitter>& f) {
  f.Add("receivers", &Nob_Emitter::receivers)
      .Add("centerOfRotation", &Nob_Emitter::centerOfRotation)
      .Add("speedMax", &Nob_Emitter::speedMax)
      .Add("valuePerDegree", &Nob_Emitter::valuePerDegree)
      .Add("nobValue", &Nob_Emitter::nobValue)
      .Add("handleOperationThreshold", &Nob_Emitter::handleOperationThreshold)
      .Add("rangePitch", &Nob_Emitter::rangePitch)
      .Add("onHandleOperatedSound", &Nob_Emitter::onHandleOperatedSound)
      .Add("idInteraction", &Nob_Emitter::idInteraction);
}

int Nob_Emitter::IdInterraction() const { throw engine::NotImplementedError(); }

void Nob_Emitter::Enabled(bool) { throw engine::NotImplementedError(); }

void Nob_Emitter::Start() { nob::NotifyStart(receivers, nobValue); }

void Nob_Emitter::HashState(engine::StateHasher& hash) const {
  // −1 stands for no angle; it cannot be mistaken for a real one, as `FingerAngle` gives none
  // below 0.
  hash.Add(nobValue).Add(_isDragEnable).Add(_lastAngle.value_or(-1)).Add(_angleBuffer);
}

// Maps `atan2`'s −180 to 180 into 0 up to 360: a finger straight below the centre gives −90 + 360
// = 270. A finger exactly on the centre has no direction, hence none.
std::optional<float> Nob_Emitter::FingerAngle(const Tools::PointerData& pe) const {
  const engine::Vector2 v = pe.PointerPos() - _positionOnScreen;
  if (v.x == 0 && v.y == 0) return std::nullopt;
  const float angle = std::atan2(v.y, v.x) * engine::kRad2Deg;
  return std::fmod(angle + 360.0f, 360.0f);
}

void Nob_Emitter::OnPress(Tools::PointerData& pe) {
  idInteraction = pe.IdPointer();
  _isDragEnable = true;
  engine::Log::Info("Press " + name());
  engine::Camera* eye = engine::Camera::main();
  if (const engine::Transform* centre = centerOfRotation.Get(); centre != nullptr && eye != nullptr) {
    // Projected at the press only, so the centre stays put on screen during the drag even if the
    // camera moves. Without a centre or camera the former position is kept.
    _positionOnScreen = engine::Vector2(eye->WorldToScreenPoint(centre->position()));
  }
  _lastAngle = FingerAngle(pe);
  _angleBuffer = 0;
}

void Nob_Emitter::OnDrag(Tools::PointerData& pe) {
  if (!nob::Drags(_isDragEnable, idInteraction, pe)) return;
  const std::optional<float> c = FingerAngle(pe);
  if (!c) return;
  // A press on the centre left no angle, so the first usable record only sets the reference.
  if (!_lastAngle) {
    _lastAngle = c;
    return;
  }
  // The limit applies per record and needs `speedMax` of at least 0 for valid clamp bounds.
  // Turning beyond it is dropped, not caught up, since `_lastAngle` takes the finger's full angle.
  const float a = std::clamp(engine::DeltaAngle(*c, *_lastAngle), -speedMax, speedMax);
  transform().Rotate({-a, 0, 0});
  // Frame time scales the value but not the rotation: 10 degrees at 2 per degree and 0.02 s add
  // 0.4.
  const float d = a * valuePerDegree * engine::Time::deltaTime();
  nobValue = std::clamp(nobValue + d, 0.0f, 100.0f);
  // The change is sent unclamped, so at 100 receivers can still get 0.4 while the value stays.
  NotifyEach(receivers, [this, d](Nob_Receiver& r) { r.OnNotify(nobValue, d); });
  _angleBuffer += std::abs(*c - *_lastAngle);
  _lastAngle = c;
  if (_angleBuffer >= handleOperationThreshold) {
    _angleBuffer = 0;
    // The share of the top speed picks the pitch, 5 of 20 giving 0.25; a zero `speedMax` gives 0
    // instead of a division by zero.
    const float pitch = rangePitch.Evaluate(speedMax > 0 ? std::abs(a) / speedMax : 0);
    onHandleOperatedSound.Play(&transform(), pitch);
  }
}

void Nob_Emitter::OnRelease(Tools::PointerData& pe) {
  if (!nob::Releases(_isDragEnable, idInteraction, pe)) return;
  engine::Log::Info("Release " + name());
  _isDragEnable = false;
  nob::LeaveLists(*this);
}

}  // namespace Oskavel::TumboKruffel
