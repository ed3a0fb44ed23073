/*
 * Converts values to and from one-element XML texts. The traits turn a value into plain text and
 * back; XmlValueText escapes that text and wraps it in the element, and XmlValueContent parses the
 * document, checks the root's name and hands its text to the trait's Read. Numbers share two
 * templates that do not depend on the locale, and text that is no value of the type ends in NotA.
 */
#include "engine/xml/xml_serializer.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/error.hpp"
#include "engine/xml/xml_document.hpp"

namespace engine {
namespace {

/// XML's own white space, which numeric and boolean texts may carry around them.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

[[noreturn]] void NotA(std::string_view text, std::string_view element) {
  throw ContentError("\"" + std::string(text) + "\" is not a valid " + std::string(element));
}

template <typename Number>
Number ReadNumber(std::string_view text, std::string_view element) {
  std::string_view t = Trim(text);
  // from_chars does not accept a leading '+', so it is removed first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if constexpr (std::is_floating_point_v<Number>) {
    if (t == "INF") return std::numeric_limits<Number>::infinity();
    if (t == "-INF") return -std::numeric_limits<Number>::infinity();
    if (t == "NaN") return std::numeric_limits<Number>::quiet_NaN();
  }
  Number value{};
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole trimmed text must be used up: "12x" stops at the 'x' and is refused, as are an empty
  // text and a number too large for the type.
  if (t.empty() || error != std::errc() || end != t.data() + t.size()) NotA(text, element);
  return value;
}

template <typename Number>
std::string WriteNumber(Number value) {
  if constexpr (std::is_floating_point_v<Number>) {
    // NaN and the infinities are spelled here as ReadNumber expects them, since to_chars would
    // write "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  }
  // 64 characters hold every result: the shortest form of a double needs at most 24 and a 64-bit
  // integer at most 20.
  char buffer[64] = {};
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

}  // namespace

std::string XmlValueTraits<bool>::Write(const bool& value) { return value ? "true" : "false"; }
bool XmlValueTraits<bool>::Read(std::string_view text) {
  const std::string_view t = Trim(text);
  if (t == "true" || t == "1") return true;
  if (t == "false" || t == "0") return false;
  NotA(text, kElement);
}

#define TUMBO_XML_NUMBER(Type)                                                              \
  std::string XmlValueTraits<Type>::Write(const Type& value) { return WriteNumber(value); } \
  Type XmlValueTraits<Type>::Read(std::string_view text) { return ReadNumber<Type>(text, kElement); }
TUMBO_XML_NUMBER(int32_t)
TUMBO_XML_NUMBER(uint32_t)
TUMBO_XML_NUMBER(int64_t)
TUMBO_XML_NUMBER(uint64_t)
TUMBO_XML_NUMBER(float)
TUMBO_XML_NUMBER(double)
#undef TUMBO_XML_NUMBER

std::string XmlValueTraits<std::string>::Write(const std::string& value) { return value; }
// Not trimmed, unlike the other types, because white space belongs to a string's value.
std::string XmlValueTraits<std::string>::Read(std::string_view text) { return std::string(text); }

namespace detail {

std::string XmlValueText(std::string_view element, std::string_view text) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<";
  xml += element;
  if (text.empty()) return xml + " />";
  xml += '>';
  for (const char c : text) {
    switch (c) {
      case '&':
        xml += "&amp;";
        break;
      case '<':
        xml += "&lt;";
        break;
      case '>':
        xml += "&gt;";
        break;
      case '\t':
      case '\n':
        xml += c;
        break;
      case '\0':
        throw Error("XML cannot carry a NUL character in a " + std::string(element));
      default:
        // The cast matters where char is signed: bytes of 0x80 and above would be negative and
        // pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          // A reference survives the reader's line-end normalisation and
          // keeps the stored text well formed.
          static constexpr char kHex[] = "0123456789ABCDEF";
          xml += "&#x";
          // A high digit of zero is left out: 0x0D becomes "&#xD;" and 0x1F becomes "&#x1F;".
          if (static_cast<unsigned char>(c) >= 0x10) xml += kHex[static_cast<unsigned char>(c) >> 4];
          xml += kHex[static_cast<unsigned char>(c) & 0xF];
          xml += ';';
        } else {
          xml += c;
        }
    }
  }
  xml += "</";
  xml += element;
  xml += '>';
  return xml;
}

std::string XmlValueContent(std::string_view xml, std::string_view element) {
  pugi::xml_document doc;
  LoadXml(doc, xml, "XML value");
  const pugi::xml_node root = doc.document_element();
  if (element != root.name()) {
    throw ContentError("expected a <" + std::string(element) + "> element, found <" + root.name() + ">");
  }
  // The returned string copies the text, which pugixml owns and frees with doc. An empty element
  // gives an empty string.
  return root.text().get();
}

}  // namespace detail
}  // namespace engine
