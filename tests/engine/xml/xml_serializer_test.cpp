/*
 * Checks that single values survive being written as XML and read back, and that the written form
 * is exact where it is compared as a whole. Most values go through ExpectRoundTrip, while
 * unreadable input must throw a ContentError that names the reason. The element name depends on
 * the C++ type, so it is checked along with the value.
 */
#include "engine/xml/xml_serializer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/error.hpp"

namespace engine {
namespace {

TEST(XmlSerializer, BooleansTakeTheFixedForm) {
  EXPECT_EQ(XmlSerialize(true), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<boolean>true</boolean>");
  EXPECT_EQ(XmlSerialize(false), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<boolean>false</boolean>");
  // Reading is looser than writing: a CRLF after the declaration, a missing declaration, blanks
  // around the value and the digits 1 and 0 are all accepted.
  EXPECT_TRUE(XmlDeserialize<bool>("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<boolean>true</boolean>"));
  EXPECT_TRUE(XmlDeserialize<bool>("<boolean> 1 </boolean>"));
  EXPECT_FALSE(XmlDeserialize<bool>("<boolean>0</boolean>"));
}

template <typename T>
void ExpectRoundTrip(const T& value, const std::string& element) {
  const std::string xml = XmlSerialize(value);
  // Only the start of the tag is searched for, so the self-closing `<string />` of an empty string
  // matches too.
  EXPECT_NE(xml.find("<" + element), std::string::npos) << xml;
  EXPECT_EQ(XmlDeserialize<T>(xml), value) << xml;
}

TEST(XmlSerializer, ValuesRoundTrip) {
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  ExpectRoundTrip<int32_t>(-2147483647 - 1, "int");
  ExpectRoundTrip<uint32_t>(4294967295u, "unsignedInt");
  // This is -(2^53 + 1), which a double cannot hold, so a detour through double would change it.
  ExpectRoundTrip<int64_t>(-9007199254740993LL, "long");
  ExpectRoundTrip<uint64_t>(18446744073709551615ull, "unsignedLong");
  ExpectRoundTrip<float>(0.1f, "float");
  ExpectRoundTrip<float>(-3.4028235e38f, "float");
  ExpectRoundTrip<double>(1e-300, "double");
  ExpectRoundTrip<double>(std::numeric_limits<double>::infinity(), "double");
  ExpectRoundTrip<std::string>("", "string");
  ExpectRoundTrip<std::string>(" \n ", "string");
  // XML parsers normally turn a carriage return into a line feed, and XML 1.0 does not allow the
  // character 1, so both need special care to come back unchanged.
  ExpectRoundTrip<std::string>("a <b> & \"c\"\r\n\t\x01 \xC3\xA9", "string");
  // NaN is unequal to itself, so the helper's comparison cannot be used here.
  EXPECT_TRUE(std::isnan(XmlDeserialize<float>(XmlSerialize(std::numeric_limits<float>::quiet_NaN()))));
  EXPECT_EQ(XmlSerialize(std::string()), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<string />");
}

TEST(XmlSerializer, TextsThatAreNotTheTypeAreRefusedWithTheReason) {
  struct Case {
    // Wrapping the call in a function lets one table hold reads of different types.
    std::function<void()> read;
    const char* reason;
  };
  const Case cases[] = {
      {[] { (void)XmlDeserialize<int32_t>("<int>12a</int>"); }, "\"12a\" is not a valid int"},
      {[] { (void)XmlDeserialize<int32_t>("<int>99999999999</int>"); }, "not a valid int"},
      {[] { (void)XmlDeserialize<int32_t>("<int></int>"); }, "not a valid int"},
      {[] { (void)XmlDeserialize<bool>("<boolean>yes</boolean>"); }, "not a valid boolean"},
      {[] { (void)XmlDeserialize<float>("<float>1,5</float>"); }, "not a valid float"},
      {[] { (void)XmlDeserialize<uint32_t>("<unsignedInt>-1</unsignedInt>"); }, "not a valid unsignedInt"},
      {[] { (void)XmlDeserialize<int32_t>("<string>x</string>"); },
       "expected a <int> element, found <string>"},
      {[] { (void)XmlDeserialize<int32_t>("<int>1"); }, "offset"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      FAIL() << c.reason;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(XmlSerializer, ANulCharacterCannotBeCarried) {
  // The length of 3 keeps the zero byte in the string. XML has no way to write that character, not
  // even as a reference, so writing must fail rather than drop it or cut the text.
  EXPECT_THROW((void)XmlSerialize(std::string("a\0b", 3)), Error);
}

}  // namespace
}  // namespace engine
