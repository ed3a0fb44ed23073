/*
 * Turns three hand objects to match the time of day. Awake starts a routine that calls UpdateTimer
 * about once per second while the component is enabled. UpdateTimer reads one process-wide source
 * shared by every clock, or the system's time when that source is empty.
 */
#include "game/mechanisms/clock.hpp"

#include <ctime>
#include <limits>

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(Clock, "Oskavel.TumboKruffel.Clock");

namespace {

// The local static is built on first use, so code running during static initialisation can reach
// it in any order.
Clock::TimeSource& Source() {
  static Clock::TimeSource source;
  return source;
}

// The comma expression registers the hook during static initialisation and then yields true.
const bool kResetsWithTheWorld = (engine::World::AddTeardownHook([] { Source() = nullptr; }), true);

void Turn(const engine::Handle<engine::GameObject>& hand, float degrees) {
  if (engine::GameObject* o = hand.Get()) o->transform().SetLocalEulerAngles({degrees, 0, 0});
}

}  // namespace

void Clock::Describe(engine::Fields<Clock>& f) {
  f.Add("secondHand", &Clock::secondHand)
      .Add("minuteHand", &Clock::minuteHand)
      .Add("hourHand", &Clock::hourHand);
  f.Operation<&Clock::UpdateTimer>("UpdateTimer");
}

TimeOfDay Clock::SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

void Clock::SetTimeSource(TimeSource source) { Source() = std::move(source); }

void Clock::Awake() {
  (void)kResetsWithTheWorld;
  StartCoroutine(WatchTime());
}

void Clock::UpdateTimer() {
  const TimeOfDay now = Source() ? Source()() : SystemLocalTime();
  // Hours 0 and 12 both become 12, and 13 becomes 1.
  const int hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
  Turn(secondHand, -6.0f * static_cast<float>(now.second));
  Turn(minuteHand, -6.0f * static_cast<float>(now.minute));
  // At 15:30 hour is 3, so (0.5 + 3) × 360 / −12 = −105 degrees; 12:00 gives −360, a full turn.
  Turn(hourHand, (static_cast<float>(now.minute) / 60.0f + static_cast<float>(hour)) * 360.0f / -12.0f);
}

engine::Routine Clock::WatchTime() {
  while (enabled()) {
    UpdateTimer();
    co_await engine::WaitForSeconds{1.0f - std::numeric_limits<float>::epsilon()};
  }
}

}  // namespace Oskavel::TumboKruffel
