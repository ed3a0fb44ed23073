/*
 * Carries the pastry along a belt whose speed is set by knob changes. `OnNotify` only alters
 * `speed`; `Update` then slows it, moves the pastry and feeds the texture, in that order, so
 * movement and scrolling use the same reduced speed. The trigger callbacks maintain `_base`, which
 * decides whether there is a pastry to carry.
 */
#include "game/mechanisms/belt.hpp"

#include <algorithm>
#include <limits>

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Belt, "Oskavel.TumboKruffel.Belt");
TUMBO_COMPONENT(BeltStairs, "Oskavel.TumboKruffel.BeltStairs");

namespace {

template <class T>
void DescribeDrive(engine::Fields<T>& f) {
  f.Add("scrollingUV", &T::scrollingUV)
      .Add("endPoint", &T::endPoint)
      .Add("speedMax", &T::speedMax)
      .Add("speedDropBySecond", &T::speedDropBySecond);
}

}  // namespace

void BeltDrive::SlowDown(float dt) {
  // A drop of zero or less leaves the speed alone; a negative one would otherwise accelerate the
  // belt.
  if (speedDropBySecond <= std::numeric_limits<float>::epsilon()) return;
  const int sign = engine::Sign(speed);
  speed -= static_cast<float>(sign) * speedDropBySecond * dt;
  // A changed sign means the step crossed 0: speed 0.1 with drop 2 and `dt` 0.1 gives −0.1, which
  // becomes 0 instead of reversing the belt.
  if (engine::Sign(speed) != sign) speed = 0;
}

void BeltDrive::Carry(const engine::Component& owner, float dt) {
  // Checked before `endPoint`, so a missing end point matters only once there is a pastry to move.
  engine::GameObject* pastry = _base.object();
  if (pastry == nullptr) return;
  engine::Transform* end = engine::Require(owner, endPoint, "endPoint");
  if (end == nullptr) return;
  engine::Transform& t = pastry->transform();
  t.SetPosition(engine::MoveTowards(t.position(), end->position(), speed * dt));
}

void BeltDrive::Scroll() const {
  if (ScrollingUVs* uv = scrollingUV.Get()) uv->speedCoef = speed;
}

void Belt::Describe(engine::Fields<Belt>& f) {
  DescribeDrive(f);
  f.Add("initialSpeed", &Belt::initialSpeed);
  f.Operation<&Belt::InitSpeedAtDefault>("InitSpeedAtDefault");
}

void Belt::OnNotify(float, float differenceBetweenLastValue) {
  // With `speedMax` 1, speed 0.8 and a change of 0.5 give 1, not 1.3. `speedMax` must not be
  // negative, or the bounds of `std::clamp` are reversed.
  speed = std::clamp(speed + differenceBetweenLastValue, -speedMax, speedMax);
}

void Belt::Update() {
  const float dt = engine::Time::deltaTime();
  SlowDown(dt);
  Carry(*this, dt);
  Scroll();
}

void BeltStairs::Describe(engine::Fields<BeltStairs>& f) {
  DescribeDrive(f);
  f.Add("framCountBeforeBreaking", &BeltStairs::framCountBeforeBreaking);
}

void BeltStairs::OnNotify(float, float differenceBetweenLastValue) {
  // A notification without a change neither touches the speed nor restarts the wait.
  if (differenceBetweenLastValue == 0) return;
  _lastFrameNotify = engine::Time::frameCount() + 1;
  speed = speedMax * static_cast<float>(engine::Sign(differenceBetweenLastValue));
}

void BeltStairs::Update() {
  const float dt = engine::Time::deltaTime();
  // A change in frame 10 stores 11; with `framCountBeforeBreaking` 3 the first slowed frame is 15,
  // since 14 < 14 is false.
  if (_lastFrameNotify + framCountBeforeBreaking < engine::Time::frameCount()) SlowDown(dt);
  Carry(*this, dt);
  Scroll();
}

}  // namespace Oskavel::TumboKruffel
