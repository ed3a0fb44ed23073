/*
 * Drives a squash value from the object's height and vertical motion and hands it to the shader.
 * Start must store the position first, since LateUpdate derives the vertical speed from it. Ground
 * contact sets the squash directly; in the air a damped spring takes over from the velocity that
 * contact left behind.
 */
#include "game/mechanisms/squash_and_stretch.hpp"

#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

TUMBO_COMPONENT(SquashAndStretch, "SquashAndStretch");

void SquashAndStretch::Describe(engine::Fields<SquashAndStretch>& f) {
  f.Add("MeshRenderer", &SquashAndStretch::MeshRenderer)
      .Add("CollisionRadius", &SquashAndStretch::CollisionRadius)
      .Add("Strength", &SquashAndStretch::Strength)
      .Add("Dampening", &SquashAndStretch::Dampening)
      .Add("VelocityStretch", &SquashAndStretch::VelocityStretch)
      .Add("Test", &SquashAndStretch::Test)
      .Add("Squash", &SquashAndStretch::Squash);
}

void SquashAndStretch::Start() { _lastPosition = transform().position(); }

void SquashAndStretch::LateUpdate() {
  engine::MeshRenderer* renderer = MeshRenderer.Get();
  if (renderer == nullptr) return;
  if (_mpb == nullptr) _mpb = std::make_unique<engine::MaterialPropertyBlock>();
  const float dt = engine::Time::deltaTime();
  if (dt > 0) {
    const engine::Vector3 position = transform().position();
    const float vy = (position.y - _lastPosition.y) / dt;
    _lastPosition = position;
    if (position.y < CollisionRadius) {
      // With a radius of 0.5, y = 0.3 gives 0.4 and y = 0 gives 1.
      const float s = (CollisionRadius - position.y) / CollisionRadius;
      // Must come before the squash is overwritten, as it needs the old value.
      _squashVelocity = s - _squash;
      _squash = s;
    } else {
      // The velocity is a change per frame, so it is added below without dt. From squash 0.4 at
      // rest, with dt 0.02 and default settings, v is -0.12, damped to -0.084, and the squash
      // becomes 0.316.
      float v = _squashVelocity + (-_squash - std::abs(vy) * VelocityStretch) * Strength * dt;
      v *= 1 - Dampening;
      _squashVelocity = v;
      _squash += v;
    }
  }
  if (Test) {
    _squash = Squash;
    _squashVelocity = 0;
  }
  _mpb->SetFloat(SquashID, _squash);
  _mpb->SetFloat(RadiusID, CollisionRadius);
  renderer->SetPropertyBlock(*_mpb);
}
