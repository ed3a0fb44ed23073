#pragma once
/// `Extensions_String`.

#include <string>
#include <string_view>

namespace Oskavel::Tools::Extensions {

class Extensions_String {
 public:
  /// `input` (UTF-8) without any Unicode whitespace character, wherever it
  /// stands; bytes that are not valid UTF-8 are kept.
  [[nodiscard]] static std::string RemoveWhitespace(std::string_view input);
};

}  // namespace Oskavel::Tools::Extensions
