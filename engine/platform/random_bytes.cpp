/*
 * Fills buffers from the test source when one is set, otherwise from RAND_bytes. RandomInt32 draws
 * through the same function, so a test source decides its value too.
 */
#include "engine/platform/random_bytes.hpp"

#include <openssl/rand.h>

#include <limits>

#include "engine/core/error.hpp"

namespace engine {
namespace {

RandomBytesSource& Override() {
  static RandomBytesSource source;
  return source;
}

}  // namespace

void RandomBytes(std::span<uint8_t> out) {
  if (out.empty()) return;
  if (const RandomBytesSource& source = Override()) {
    source(out);
    return;
  }
  // RAND_bytes takes an int length, so a larger size is refused before the cast.
  if (out.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
      RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) {
    throw Error("RandomBytes: the system's random generator failed");
  }
}

int32_t RandomInt32() {
  uint8_t bytes[4] = {0, 0, 0, 0};
  RandomBytes(bytes);
  // Bytes 01 02 00 00 give 0x0201 = 513, whatever the machine's byte order.
  const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return static_cast<int32_t>(value);
}

void SetRandomBytesSourceForTests(RandomBytesSource source) { Override() = std::move(source); }

}  // namespace engine
