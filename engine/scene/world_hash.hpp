#pragma once
/// A fingerprint of a world's state: every live object's name, active flag
/// and world pose, in creation order, hashed bit for bit (FNV-1a). Two runs
/// of the same content with the same seed and input give the same value.

#include <cstdint>

namespace engine {

class World;

[[nodiscard]] uint64_t WorldHash(const World& world);

}  // namespace engine
