#pragma once
/// Every scene object and component is an `Object`: it has an instance id
/// that is never reused and a slot in the process-wide object table, which is
/// what `Handle<T>` reads. An object's slot is released when the object is
/// deleted (at the end of the frame in which it was destroyed), and from then
/// on every handle to it reads as none.

#include <cstdint>
#include <string>

namespace engine {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Unique for the process's lifetime, never 0.
  [[nodiscard]] int GetInstanceID() const { return _instanceId; }
  /// True from `Destroy` on; the object is still readable until the end of
  /// the frame.
  [[nodiscard]] bool IsDestroying() const { return _destroying; }

  [[nodiscard]] uint32_t HandleSlot() const { return _slot; }
  [[nodiscard]] uint32_t HandleGeneration() const { return _generation; }

 protected:
  Object();
  void MarkDestroying() { _destroying = true; }

 private:
  friend class World;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
  int _instanceId = 0;
  bool _destroying = false;
};

namespace detail {
/// A slot of the object table: its object and the generation that handles
/// to that object carry.
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
/// The table's slots as they stand (moved whenever the table grows), so
/// that handles read them without a call.
struct ObjectSlots {
  const ObjectSlot* data = nullptr;
  size_t size = 0;
};
extern ObjectSlots gObjectSlots;
/// Counts deleted objects: while it stays the same, every handle that read
/// an object still does.
extern uint64_t gObjectDeletions;

/// The live object in a slot when its generation matches, else null.
[[nodiscard]] inline Object* LookupObject(uint32_t slot, uint32_t generation) {
  if (slot >= gObjectSlots.size) return nullptr;
  const ObjectSlot& s = gObjectSlots.data[slot];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace engine
