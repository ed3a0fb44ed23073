#include "toolkit/core/extensions_string.hpp"

#include <cstdint>

namespace Oskavel::Tools::Extensions {
namespace {

/// The Unicode White_Space property.
bool IsWhitespace(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

/// Decodes the character at `s[i]`; its byte count in `size` (1 for a byte
/// that does not start a valid sequence, returned as 0xFFFFFFFF).
uint32_t Decode(std::string_view s, size_t i, size_t& size) {
  const auto b = static_cast<unsigned char>(s[i]);
  size = 1;
  if (b < 0x80) return b;
  size_t extra = 0;
  uint32_t c = 0;
  if ((b & 0xE0) == 0xC0) {
    extra = 1, c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2, c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3, c = b & 0x07;
  } else {
    return 0xFFFFFFFF;
  }
  if (i + extra >= s.size()) return 0xFFFFFFFF;
  for (size_t k = 1; k <= extra; ++k) {
    const auto n = static_cast<unsigned char>(s[i + k]);
    if ((n & 0xC0) != 0x80) return 0xFFFFFFFF;
    c = (c << 6) | (n & 0x3F);
  }
  size = extra + 1;
  return c;
}

}  // namespace

std::string Extensions_String::RemoveWhitespace(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size();) {
    size_t size = 1;
    const uint32_t c = Decode(input, i, size);
    if (!IsWhitespace(c)) out.append(input.substr(i, size));
    i += size;
  }
  return out;
}

}  // namespace Oskavel::Tools::Extensions
