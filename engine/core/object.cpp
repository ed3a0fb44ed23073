#include "engine/core/object.hpp"

#include <cassert>
#include <vector>

namespace engine {
namespace detail {
ObjectSlots gObjectSlots;
uint64_t gObjectDeletions = 0;
}  // namespace detail
namespace {

using Slot = detail::ObjectSlot;

struct ObjectTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeSlots;
  int nextInstanceId = 1;
};

/// Never destroyed, so handles read at exit find a table.
ObjectTable& Table() {
  static ObjectTable& table = *new ObjectTable;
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
    detail::gObjectSlots = {table.slots.data(), table.slots.size()};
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
  ++detail::gObjectDeletions;
}

}  // namespace engine
