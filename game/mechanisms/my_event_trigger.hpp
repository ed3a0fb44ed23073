#pragma once
/// `MyEventTrigger`: named event lists that content starts by name.
/// `Trigger(name)` takes the first action whose `name` is `name` (compared
/// exactly; a name that no action has does nothing) and invokes its
/// `trigger` with no event data: at once when its `delay` is 0 or less, else
/// from the routine `DelayTrigger` after `delay` seconds of game time. The
/// routine ends with the object, unfired, like every routine of a component.

#include <string>
#include <vector>

#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "game/pastry/string_trigger.hpp"

class MyEventTrigger : public engine::MonoBehaviour {
 public:
  std::vector<Oskavel::TumboKruffel::StringTrigger> actions;

  void Trigger(const std::string& name);
  /// Waits the action's delay, then invokes it; an `id` outside `actions`
  /// (the list changed meanwhile) does nothing.
  engine::Routine DelayTrigger(int id);

  static void Describe(engine::Fields<MyEventTrigger>& f);
};
