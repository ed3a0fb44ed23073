/*
 * Wraps pugixml for reading and writing whole documents and checks element names. Both LoadXml
 * overloads end in the byte version, which turns a parse failure into a ContentError; WriteXml
 * gathers the saved output in a string. IsXmlName decodes UTF-8 one character at a time and
 * applies a stricter test to the first.
 */
#include "engine/xml/xml_document.hpp"

#include "engine/core/error.hpp"
#include "engine/text/unicode.hpp"

namespace engine {
namespace {

// The gaps between ranges are deliberate: 0xD7 and 0xF7, the multiplication and division signs,
// are not letters.
bool IsNameStart(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

void LoadXml(pugi::xml_document& doc, std::span<const uint8_t> bytes, std::string_view source) {
  // pugixml ends the document at the first NUL character, which is what
  // makes the zero padding of a block cipher harmless.
  const pugi::xml_parse_result result = doc.load_buffer(
      bytes.data(), bytes.size(),
      pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
  if (!result) {
    // pugixml keeps the part parsed before an error, so it is cleared before throwing.
    doc.reset();
    throw ContentError(std::string(source), "offset " + std::to_string(result.offset), result.description());
  }
}

void LoadXml(pugi::xml_document& doc, std::string_view text, std::string_view source) {
  LoadXml(doc, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), source);
}

std::string WriteXml(const pugi::xml_document& doc) {
  struct Collect : pugi::xml_writer {
    std::string text;
    // pugixml may deliver the output in several pieces, so each call appends.
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  } writer;
  doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return std::move(writer.text);
}

bool IsXmlName(std::string_view name) {
  if (name.empty()) return false;
  size_t i = 0;
  bool first = true;
  while (i < name.size()) {
    const size_t start = i;
    // DecodeUtf8 moves i past the character; start keeps its first byte for the check below.
    const char32_t c = DecodeUtf8(name, i);
    // U+FFFD is a name character, but an invalid sequence decoded to it is not.
    const bool invalid = c == kReplacementCharacter && name.compare(start, 3, "\xEF\xBF\xBD") != 0;
    // "a-1" passes, while "-a" fails because '-' may not come first.
    if (invalid || (first ? !IsNameStart(c) : !IsNameChar(c))) return false;
    first = false;
  }
  return true;
}

}  // namespace engine
