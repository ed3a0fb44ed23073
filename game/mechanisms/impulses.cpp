/*
 * Each component answers an enter call-back with a single push, so leaving and coming back pushes
 * again. They differ in where the body comes from: `Impulse` uses the call-back only as a signal
 * and pushes the body of the current `Base`, while the other two look for a body on the collider's
 * own object. All pushes are velocity changes, so the body's mass plays no part.
 */
#include "game/mechanisms/impulses.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Impulse, "Oskavel.TumboKruffel.Impulse");
TUMBO_COMPONENT(Slider_impulse, "Oskavel.TumboKruffel.Slider_impulse");

void Impulse::Describe(engine::Fields<Impulse>& f) {
  f.Add("strength", &Impulse::strength)
      .Add("isTrigger", &Impulse::isTrigger)
      .Add("isCollider", &Impulse::isCollider);
}

void Impulse::ApplyForce(engine::Rigidbody* body, engine::Vector3 direction) const {
  if (body != nullptr) body->AddForce(direction * strength, engine::ForceMode::VelocityChange);
}

void Impulse::OnTriggerEnter(engine::Collider& other) {
  if (!isTrigger || !other.CompareTag("base")) return;
  Base* pastry = Base::instance();
  if (pastry == nullptr) return;
  // Only the direction counts, not the distance: a collider at (0, 3, 4) from this centre gives
  // (0, 0.6, 0.8), and a `strength` of 10 adds (0, 6, 8) to the velocity.
  ApplyForce(pastry->rigidbody(), engine::Normalized(other.transform().position() - transform().position()));
}

void Impulse::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject* other = collision.gameObject.Get();
  // The order matters: the null test must come before the tag is read, and the contact list must
  // be known to hold something before its front is used below.
  if (!isCollider || other == nullptr || other->tag != "base" || collision.contacts.empty()) return;
  Base* pastry = Base::instance();
  if (pastry == nullptr) return;
  ApplyForce(pastry->rigidbody(), -collision.contacts.front().normal);
}

void Slider_impulse::Describe(engine::Fields<Slider_impulse>& f) {
  f.Add("ForceDirection", &Slider_impulse::ForceDirection).Add("Strength", &Slider_impulse::Strength);
}

void Slider_impulse::OnTriggerEnter(engine::Collider& other) {
  const engine::Vector3 forward = transform().forward();
  // One decimal; a value that rounds to zero prints without a sign.
  const auto tenth = [](float v) {
    const float r = std::round(v * 10) / 10;
    // For example -0.04 × 10 rounds to -0, which compares equal to 0, so the plain 0.0 is returned
    // and the text shows 0.0 instead of -0.0.
    return r == 0 ? 0.0 : static_cast<double>(r);
  };
  // The parts of a unit vector lie in [-1, 1], so the longest text is "(-1.0, -1.0, -1.0)" with 18
  // characters.
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", tenth(forward.x), tenth(forward.y),
                tenth(forward.z));
  engine::Log::Info(text);
  if (!other.CompareTag("base")) return;
  if (auto* body = other.GetComponent<engine::Rigidbody>()) {
    body->AddForce(forward * (Strength + strengthUp), engine::ForceMode::VelocityChange);
  }
}

}  // namespace Oskavel::TumboKruffel

TUMBO_COMPONENT(PendulumImpulse, "PendulumImpulse");

void PendulumImpulse::Describe(engine::Fields<PendulumImpulse>& f) {
  f.Add("ForceDirection", &PendulumImpulse::ForceDirection).Add("Strength", &PendulumImpulse::Strength);
}

void PendulumImpulse::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  if (auto* body = other.GetComponent<engine::Rigidbody>()) {
    // `ForceDirection` is used as given, so its length scales the push, (0, 0, 2) with `Strength`
    // 3 adding (0, 0, 6), and this object's rotation does not turn it.
    body->AddForce(ForceDirection * Strength, engine::ForceMode::VelocityChange);
  }
}
