#pragma once
/// The XML value serialiser: a value becomes a small complete XML text, an
/// XML declaration naming the encoding "utf-16" followed by one element named
/// after the value's type, and reads back from it:
///
///   <?xml version="1.0" encoding="utf-16"?>
///   <boolean>true</boolean>
///
/// Element names and texts by type: bool "boolean" ("true" or "false"),
/// int32_t "int", uint32_t "unsignedInt", int64_t "long", uint64_t
/// "unsignedLong", float "float", double "double" (shortest text that reads
/// back to the same value; "INF", "-INF", "NaN"), std::string "string" (the
/// text itself; an empty string is the empty element `<string />`). Other
/// types take part by specialising `XmlValueTraits`.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// `kElement` is the element name; `Write` gives the element's text (before
/// escaping); `Read` parses it back and throws `engine::ContentError` when
/// the text is not a value of the type.
template <typename T>
struct XmlValueTraits;

#define TUMBO_XML_VALUE(Type, element)                    \
  template <>                                             \
  struct XmlValueTraits<Type> {                           \
    static constexpr std::string_view kElement = element; \
    static std::string Write(const Type& value);          \
    static Type Read(std::string_view text);              \
  }
TUMBO_XML_VALUE(bool, "boolean");
TUMBO_XML_VALUE(int32_t, "int");
TUMBO_XML_VALUE(uint32_t, "unsignedInt");
TUMBO_XML_VALUE(int64_t, "long");
TUMBO_XML_VALUE(uint64_t, "unsignedLong");
TUMBO_XML_VALUE(float, "float");
TUMBO_XML_VALUE(double, "double");
TUMBO_XML_VALUE(std::string, "string");
#undef TUMBO_XML_VALUE

template <typename T>
concept XmlValue = requires(const T& value, std::string_view text) {
  { XmlValueTraits<T>::kElement } -> std::convertible_to<std::string_view>;
  { XmlValueTraits<T>::Write(value) } -> std::convertible_to<std::string>;
  { XmlValueTraits<T>::Read(text) } -> std::convertible_to<T>;
};

namespace detail {
/// The complete XML text for an element and its unescaped text. Characters
/// that XML text cannot hold literally are written as character references;
/// a NUL character cannot be carried at all and throws `engine::Error`.
std::string XmlValueText(std::string_view element, std::string_view text);
/// Parses a complete XML text and returns the root element's text; throws
/// `engine::ContentError` when the text is malformed or its root element is
/// not `element`.
std::string XmlValueContent(std::string_view xml, std::string_view element);
}  // namespace detail

/// The value's XML text, as described at the top of this header.
template <XmlValue T>
[[nodiscard]] std::string XmlSerialize(const T& value) {
  return detail::XmlValueText(XmlValueTraits<T>::kElement, XmlValueTraits<T>::Write(value));
}

/// Reads a value back from its XML text. A text that is not well formed, has
/// another root element, or holds no value of the type throws
/// `engine::ContentError` with the reason.
template <XmlValue T>
[[nodiscard]] T XmlDeserialize(std::string_view xml) {
  return XmlValueTraits<T>::Read(detail::XmlValueContent(xml, XmlValueTraits<T>::kElement));
}

}  // namespace engine
