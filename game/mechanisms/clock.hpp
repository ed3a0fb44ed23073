#pragma once
/// `Clock`: a wall clock whose three hands show the time of day. When it
/// wakes it starts its routine `WatchTime`: each pass ends the routine for
/// good when the component is disabled, else runs `UpdateTimer` and waits 1
/// second (less the smallest float step) of game time. The routine also ends
/// when the object is deactivated, as every routine does.
///
/// `UpdateTimer` reads the local time (hours h on a 12-hour dial, 1 to 12;
/// minutes m; seconds s) and turns each hand about its local x axis: the
/// second hand to −6 × s degrees, the minute hand to −6 × m, the hour hand to
/// (m / 60 + h) × 360 / −12. All three come from the local time, so the
/// dial agrees with the device in every time zone. A hand that is not set is
/// left out.
///
/// The time source is process-wide and may be replaced (tests); a world's
/// teardown puts the system's local time back.

#include <functional>

#include "engine/core/handle.hpp"
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::TumboKruffel {

/// A time of day, 24-hour.
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock : public engine::MonoBehaviour {
 public:
  using TimeSource = std::function<TimeOfDay()>;

  engine::Handle<engine::GameObject> secondHand;
  engine::Handle<engine::GameObject> minuteHand;
  engine::Handle<engine::GameObject> hourHand;

  void UpdateTimer();
  engine::Routine WatchTime();

  void Awake() override;

  /// The local time of the system now.
  [[nodiscard]] static TimeOfDay SystemLocalTime();
  /// Replaces the time every clock reads; an empty source restores the system's.
  static void SetTimeSource(TimeSource source);

  static void Describe(engine::Fields<Clock>& f);
};

}  // namespace Oskavel::TumboKruffel
