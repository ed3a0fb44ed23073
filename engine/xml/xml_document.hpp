#pragma once
/// XML documents through pugixml: one way to read them from bytes and one way
/// to write them, shared by every user of XML in the engine and the game.

#include <cstdint>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// Parses the bytes into `doc`, replacing what it held. The encoding comes
/// from a byte-order mark or the declaration, UTF-8 otherwise. A NUL character
/// ends the document, so trailing zero bytes (the zero padding of a block
/// cipher) are ignored. The declaration is
/// kept as a node; comments and processing instructions are dropped; text
/// made only of white space is kept when it is an element's only content. A
/// document without an element, or one that is not well formed, throws
/// `engine::ContentError` naming `source`, the byte offset and the problem,
/// and leaves `doc` empty.
void LoadXml(pugi::xml_document& doc, std::span<const uint8_t> bytes, std::string_view source);
void LoadXml(pugi::xml_document& doc, std::string_view text, std::string_view source);

/// The document as UTF-8 text without a byte-order mark: the declaration
/// first (one is added if the document has none), then the elements indented
/// by two spaces, one per line.
[[nodiscard]] std::string WriteXml(const pugi::xml_document& doc);

/// True when `name` is an XML 1.0 element name (valid UTF-8; a letter, '_' or
/// ':' first, then letters, digits, '.', '-', '_', ':' and the other name
/// characters of the standard). Only such names can be written and read back.
[[nodiscard]] bool IsXmlName(std::string_view name);

}  // namespace engine
