#pragma once
/// `StringTrigger`: a named event list with a delay, as content sets it in
/// lists of delayed triggers. The listeners take the UI's event data; the
/// game invokes them with none (null).

#include <string>

#include "engine/scene/fields.hpp"
#include "engine/ui/event.hpp"
#include "engine/ui/pointer_event.hpp"

namespace Oskavel::TumboKruffel {

struct StringTrigger {
  std::string name;
  engine::Event<engine::PointerEventData*> trigger;
  /// Seconds.
  float delay = -1;

  static void Describe(engine::Fields<StringTrigger>& f) {
    f.Add("name", &StringTrigger::name)
        .Add("trigger", &StringTrigger::trigger)
        .Add("delay", &StringTrigger::delay);
  }
};

}  // namespace Oskavel::TumboKruffel
