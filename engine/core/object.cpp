#include "engine/core/object.hpp"

#include <cassert>
#include <vector>

namespace engine {
namespace {

using detail::ObjectSlot;

struct ObjectTable {
  std::vector<ObjectSlot> slots{ObjectSlot{}};  // slot 0 is never used
  std::vector<uint32_t> freeSlots;
  int nextInstanceId = 1;
};

ObjectTable& Objects() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  ObjectTable& table = Objects();
  if (!table.freeSlots.empty()) {
    _slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    _slot = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back(ObjectSlot{});
    detail::gObjectSlots = table.slots.data();
    detail::gObjectSlotCount = static_cast<uint32_t>(table.slots.size());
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
