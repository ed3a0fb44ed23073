#include "engine/scene/world_hash.hpp"

#include <cstring>

#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

struct Fnv {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value ^= bytes[i];
      value *= 1099511628211ull;
    }
  }
};

}  // namespace

uint64_t WorldHash(const World& world) {
  Fnv hash;
  for (const GameObject* o : world.AllObjects(true)) {
    hash.Add(o->name.data(), o->name.size());
    const bool active = o->activeInHierarchy();
    hash.Add(&active, sizeof active);
    const Vector3 p = o->transform().position();
    const Quaternion q = o->transform().rotation();
    const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    hash.Add(values, sizeof values);
  }
  return hash.value;
}

}  // namespace engine
