/*
 * Pins down the XML layer's contract: which input LoadXml accepts, what its errors say, the exact
 * text WriteXml produces and which names IsXmlName allows. Failures are expected as ContentError,
 * with the source name given by the caller at the front of the message.
 */
#include "engine/xml/xml_document.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"

namespace engine {
namespace {

TEST(XmlDocument, ReadsThroughAByteOrderMarkAndTrailingZeroPadding) {
  std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<saves><a>1</a></saves>\n";
  text.append(9, '\0');
  pugi::xml_document doc;
  LoadXml(doc, text, "store");
  // Looking at the last child finds the root whether or not the declaration was kept as a node.
  EXPECT_STREQ(doc.last_child().name(), "saves");
  EXPECT_STREQ(doc.last_child().child("a").text().get(), "1");
}

TEST(XmlDocument, MalformedTextNamesTheSourceAndTheOffset) {
  struct Case {
    const char* text;
    const char* offset;
  };
  // In the first text `<saves>` fills offsets 0 to 6, `<a>` 7 to 9 and `</` 10 and 11, so the
  // mismatched name starts at 12. For "garbage" the offset is the text's length.
  for (const Case c :
       {Case{"<saves><a></saves>", "offset 12: Start-end tags mismatch"}, Case{"", "offset 0"},
        Case{"garbage", "offset 7: No document element"}, Case{"<?xml version=\"1.0\"?>", "offset"}}) {
    pugi::xml_document doc;
    try {
      LoadXml(doc, std::string(c.text), "dir/123");
      FAIL() << c.text;
    } catch (const ContentError& e) {
      const std::string message = e.what();
      // rfind with position 0 matches only at the start, so the source name must come first.
      EXPECT_EQ(message.rfind("dir/123 ", 0), 0u) << message;
      EXPECT_NE(message.find(c.offset), std::string::npos) << message;
    }
    // A failed load must leave no partial tree behind.
    EXPECT_FALSE(doc.first_child()) << c.text;
  }
}

TEST(XmlDocument, WritesTheDeclarationFirstAndIndentsByTwoSpaces) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("standalone") = "yes";
  doc.append_child("saves").append_child("a").text().set("x<y");
  EXPECT_EQ(WriteXml(doc),
            "<?xml version=\"1.0\" standalone=\"yes\"?>\n<saves>\n  <a>x&lt;y</a>\n</saves>\n");
  // Without a declaration of its own, a document still gets one when written.
  pugi::xml_document bare;
  bare.append_child("saves");
  EXPECT_EQ(WriteXml(bare), "<?xml version=\"1.0\"?>\n<saves />\n");
}

TEST(XmlDocument, ElementNamesFollowTheXmlNameRule) {
  for (const char* name : {"a", "_a", "Level1.done", "a-b", "x:y", "\xC3\xA9t\xC3\xA9", "\xE6\x97\xA5"}) {
    EXPECT_TRUE(IsXmlName(name)) << name;
  }
  // The last three are invalid UTF-8: a lead byte without its continuation, a byte that never
  // occurs, and an encoded surrogate.
  for (const char* name :
       {"", "1a", "-a", ".a", "a b", "a<b", "a/b", "a&b", "\xC3", "\xFF", "a\xED\xA0\x80"}) {
    EXPECT_FALSE(IsXmlName(name)) << name;
  }
  // The explicit length keeps the zero byte in the string; a plain literal would end at the valid
  // name "a".
  EXPECT_FALSE(IsXmlName(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace engine
