/*
 * Checks conversion between UTF-8, UTF-16 and UTF-32, with malformed input turned into U+FFFD
 * rather than rejected.
 */
#include "engine/text/unicode.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Unicode, ConvertsBetweenEncodings) {
  const std::string text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // a, é, 日, 😀
  const std::u16string units = Utf8ToUtf16(text);
  // U+1F600 lies above 0xFFFF, so it takes two units: 0xF600 splits into 0xD800 + 0x3D and 0xDC00
  // + 0x200.
  EXPECT_EQ(units, (std::u16string{u'a', 0xE9, 0x65E5, 0xD83D, 0xDE00}));
  EXPECT_EQ(Utf16ToUtf8(units), text);
  EXPECT_EQ(Utf32ToUtf8(U"a\u00E9\u65E5\U0001F600"), text);
}

TEST(Unicode, BadSequencesAndLoneSurrogatesBecomeTheReplacementCharacter) {
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD83D}), "a" + replacement);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDE00, u'b'}), replacement + "b");
  // The literal is split because \xFFa would be read as one hex escape.
  EXPECT_EQ(Utf8ToUtf16("\xFF"
                        "a\xC3"),
            (std::u16string{0xFFFD, u'a', 0xFFFD}));
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), (std::u16string{0xFFFD, 0xFFFD}));  // overlong
}

}  // namespace
}  // namespace engine
