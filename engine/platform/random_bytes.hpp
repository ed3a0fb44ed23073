#pragma once
/// Unpredictable bytes from the operating system's generator (through
/// OpenSSL's libcrypto), for names and keys that must not repeat across runs.
/// Independent of the seeded game randomness in engine/core/random.hpp.

#include <cstdint>
#include <functional>
#include <span>

namespace engine {

/// Fills `out` with random bytes. Throws `engine::Error` when the generator
/// fails (it does not on a healthy system).
void RandomBytes(std::span<uint8_t> out);

/// A uniformly random 32-bit value read little-endian from `RandomBytes`.
[[nodiscard]] int32_t RandomInt32();

/// Replaces the generator until called again with an empty function. Tests
/// use it to force a value (a store file name that repeats, for instance).
using RandomBytesSource = std::function<void(std::span<uint8_t>)>;
void SetRandomBytesSourceForTests(RandomBytesSource source);

}  // namespace engine
