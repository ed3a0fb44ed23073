/*
 * Checks how ParseRichText cuts marked-up text into runs that each carry their own text and style.
 * A table compares texts and bold flags in order, and a separate test covers colour, size and
 * parsing switched off.
 */
#include "engine/text/rich_text.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The two lists run in parallel: bold[i] belongs to runs[i].
struct RichCase {
  const char* text;
  std::vector<std::string> runs;
  std::vector<bool> bold;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, SplitsIntoStyledRuns) {
  const std::vector<TextRun> runs = ParseRichText(GetParam().text);
  std::vector<std::string> texts;
  std::vector<bool> bold;
  for (const TextRun& r : runs) texts.push_back(r.text), bold.push_back(r.bold);
  EXPECT_EQ(texts, GetParam().runs);
  EXPECT_EQ(bold, GetParam().bold);
}

// A style change starts a new run even inside bold: the nested italic gives "x" and "y", both
// bold. Markup that cannot be read stays in the text, closing tag included, and splits nothing.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(RichCase{"plain", {"plain"}, {false}},
                      RichCase{"a <b>bold</b> word", {"a ", "bold", " word"}, {false, true, false}},
                      RichCase{"<b>x<i>y</i></b>", {"x", "y"}, {true, true}},
                      RichCase{"stray </b> tag", {"stray </b> tag"}, {false}},
                      RichCase{"<color=#zz0000>bad</color>", {"<color=#zz0000>bad</color>"}, {false}},
                      RichCase{"1 < 2 > 0", {"1 < 2 > 0"}, {false}}));

TEST(RichTextTest, ColourAndSizeTagsCarryTheirValues) {
  const std::vector<TextRun> runs = ParseRichText("<color=#FF000080><size=30>big</size></color>");
  ASSERT_EQ(runs.size(), 1u);
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 128.0f / 255.0f}));
  EXPECT_EQ(runs[0].size, 30);
  EXPECT_EQ(ParseRichText("<b>no tags</b>", false)[0].text, "<b>no tags</b>");
}

}  // namespace
}  // namespace engine
