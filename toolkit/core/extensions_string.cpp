#include "toolkit/core/extensions_string.hpp"

#include "engine/text/unicode.hpp"

namespace Oskavel::Tools::Extensions {
namespace {

/// The Unicode White_Space property.
bool IsWhitespace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::string Extensions_String::RemoveWhitespace(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (size_t i = 0; i < input.size();) {
    const size_t start = i;
    // An invalid byte decodes as U+FFFD, one byte long, and is kept as it was.
    if (!IsWhitespace(engine::DecodeUtf8(input, i))) out.append(input.substr(start, i - start));
  }
  return out;
}

}  // namespace Oskavel::Tools::Extensions
