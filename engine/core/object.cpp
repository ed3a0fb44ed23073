#include "engine/core/object.hpp"

#include <cassert>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeSlots;
  int nextInstanceId = 1;
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() {
  ObjectTable& table = Table();
  if (!table.freeSlots.empty()) {
    _slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    _slot = static_cast<uint32_t>(table.slots.size());
    table.slots.push_back(Slot{});
  }
  Slot& slot = table.slots[_slot];
  slot.object = this;
  _generation = slot.generation;
  _instanceId = table.nextInstanceId++;
}

Object::~Object() {
  ObjectTable& table = Table();
  Slot& slot = table.slots[_slot];
  assert(slot.object == this && "object table out of step");
  slot.object = nullptr;
  // Generation 0 is "never set"; skip it when the counter wraps.
  if (++slot.generation == 0) slot.generation = 1;
  table.freeSlots.push_back(_slot);
}

namespace detail {
Object* LookupObject(uint32_t slot, uint32_t generation) {
  const ObjectTable& table = Table();
  if (slot >= table.slots.size()) return nullptr;
  const Slot& s = table.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace engine
