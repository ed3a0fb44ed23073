#include "game/mechanisms/pendulum.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Pendulum, "Oskavel.TumboKruffel.Pendulum");

void Pendulum::Describe(engine::Fields<Pendulum>& f) {
  f.Add("X", &Pendulum::X)
      .Add("Z", &Pendulum::Z)
      .Add("speed", &Pendulum::speed)
      .Add("maxRotation", &Pendulum::maxRotation)
      .Add("onPeakReached", &Pendulum::onPeakReached);
}

float Pendulum::AngleAt(float time) const { return maxRotation * std::sin(time * speed); }

void Pendulum::Start() {
  const float time = engine::Time::time();
  lastChange = AngleAt(time);
  forth = maxRotation * speed * std::cos(time * speed) > 0;
}

void Pendulum::Update() {
  const float angle = AngleAt(engine::Time::time());
  // One call per axis choice keeps the angles in registers; a vector built
  // from the two choices goes through memory and stalls once per pendulum.
  if (X && Z) {
    transform().SetRotation(engine::Euler(angle, 0, angle));
  } else if (X) {
    transform().SetRotation(engine::Euler(angle, 0, 0));
  } else if (Z) {
    transform().SetRotation(engine::Euler(0, 0, angle));
  } else {
    transform().SetRotation(engine::kIdentity);
  }
  if (((forth && lastChange > angle) || (!forth && lastChange < angle)) && (X || Z)) {
    for (Tools::Selector& s : onPeakReached) s.Fire();
    forth = !forth;
  }
  lastChange = angle;
}

}  // namespace Oskavel::TumboKruffel
