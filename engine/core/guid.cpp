/*
 * Draws two 64-bit random numbers, spreads them over 16 bytes and prints those as hexadecimal.
 */
#include "engine/core/guid.hpp"

#include <random>

namespace engine {

std::string NewGuid() {
  static std::mt19937_64 generator{std::random_device{}()};
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 8) {
    const uint64_t v = generator();
    for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<unsigned char>(v >> (8 * b));
  }
  // Version 4 fixes the top four bits here to 0100 and the top two of byte 8 to 10: 0xFF becomes
  // 0x4F and 0xBF.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace engine
