#pragma once
/// A fingerprint of a world's state, hashed bit for bit (FNV-1a). For every
/// live object of the loaded scenes, in creation order: its name, active flag
/// and world pose; then, for each of its components in order, the position,
/// rotation, linear and angular velocity of a `Rigidbody` that is in the
/// simulation, and what the component adds in `Component::HashState`. Two
/// runs of the same content with the same seed and input give the same value;
/// a different velocity, rotation or active flag gives another.

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/math.hpp"

namespace engine {

class World;

/// What `Component::HashState` adds its state to. Each value is hashed by its
/// bytes (floats bit for bit); a string by its length and characters.
class StateHasher {
 public:
  StateHasher& Add(bool value) { return Bytes(&value, sizeof value); }
  StateHasher& Add(int64_t value) { return Bytes(&value, sizeof value); }
  StateHasher& Add(int value) { return Add(static_cast<int64_t>(value)); }
  StateHasher& Add(uint64_t value) { return Bytes(&value, sizeof value); }
  StateHasher& Add(float value) { return Bytes(&value, sizeof value); }
  StateHasher& Add(Vector3 value);
  StateHasher& Add(Quaternion value);
  StateHasher& Add(std::string_view text);
  /// Without this, a string literal would pick the `bool` overload.
  StateHasher& Add(const char* text) { return Add(std::string_view(text)); }
  /// An enumeration by its underlying value.
  template <class E>
  requires std::is_enum_v<E> StateHasher& Add(E value) { return Add(static_cast<int64_t>(value)); }

  [[nodiscard]] uint64_t value() const { return _value; }

 private:
  StateHasher& Bytes(const void* data, size_t size);
  uint64_t _value = 1469598103934665603ull;
};

[[nodiscard]] uint64_t WorldHash(const World& world);

}  // namespace engine
