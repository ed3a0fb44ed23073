#pragma once
/// `EventTrigger_Area`: holds three lists of delayed named triggers for a
/// trigger volume and, as it stands, fires none of them: a collider entering
/// is compared with the tag "base" and nothing else happens, `Trigger` does
/// nothing and nothing starts `DelayTrigger`.

#include <vector>

#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/event.hpp"
#include "engine/ui/pointer_event.hpp"
#include "game/contraptions/enum_to_boolean.hpp"
#include "game/pastry/string_trigger.hpp"

namespace Oskavel::TumboKruffel {

class EventTrigger_Area : public engine::MonoBehaviour {
 public:
  /// A trigger with conditions on the pastry's way; no field holds one.
  struct BaseTrigger {
    engine::Event<engine::PointerEventData*> trigger;
    EnumToBoolean onlyIfBaseUp = EnumToBoolean::Unchange;
    EnumToBoolean onlyIfBaseDown = EnumToBoolean::Unchange;

    static void Describe(engine::Fields<BaseTrigger>& f) {
      f.Add("trigger", &BaseTrigger::trigger)
          .Add("onlyIfBaseUp", &BaseTrigger::onlyIfBaseUp)
          .Add("onlyIfBaseDown", &BaseTrigger::onlyIfBaseDown);
    }
  };

  std::vector<StringTrigger> events;
  std::vector<StringTrigger> eventsBaseUp;
  std::vector<StringTrigger> eventsBaseDown;

  /// Does nothing.
  void Trigger(int id);
  /// Waits `events[id].delay` seconds of scaled time, then invokes its
  /// trigger with no event data. An `id` outside `events` does nothing and
  /// logs once.
  engine::Routine DelayTrigger(int id);

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<EventTrigger_Area>& f);
};

}  // namespace Oskavel::TumboKruffel
