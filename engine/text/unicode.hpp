#pragma once
/// Conversions between UTF-8, UTF-16 and UTF-32. Our strings are UTF-8;
/// invalid input never throws: each bad sequence, and each lone UTF-16
/// surrogate, becomes U+FFFD.

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes the code point at `i` and moves `i` past it. An invalid or
/// overlong sequence, a surrogate or a value above U+10FFFF gives U+FFFD and
/// moves `i` by one byte.
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, size_t& i);
void AppendUtf8(std::string& out, char32_t codePoint);

[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view text);
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view text);
[[nodiscard]] std::string Utf32ToUtf8(std::u32string_view text);

}  // namespace engine
