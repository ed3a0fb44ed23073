#include "engine/core/object.hpp"

#include <cassert>
#include <vector>

namespace engine {

using detail::ObjectSlot;
using detail::ObjectTable;
using detail::Objects;

Object::Object() {
  ObjectTable& table = Objects();
  if (!table.freeSlots.empty()) {
    _slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    _slot = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back(ObjectSlot{});
  }
  ObjectSlot& slot = table.slots[_slot];
  slot.object = this;
  _generation = slot.generation;
  _instanceId = table.nextInstanceId++;
}

Object::~Object() {
  ObjectTable& table = Objects();
  ObjectSlot& slot = table.slots[_slot];
  assert(slot.object == this && "object table out of step");
  slot.object = nullptr;
  // Generation 0 is "never set"; skip it when the counter wraps.
  if (++slot.generation == 0) slot.generation = 1;
  table.freeSlots.push_back(_slot);
}

}  // namespace engine
