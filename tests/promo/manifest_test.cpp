/*
 * Checks how manifest text becomes data: GetVersionText takes one number from the first line, and
 * LoadManifest takes the main manifest's version plus a name and a value from each four-line
 * block. A version of -1 means the text was rejected, and for the main manifest it comes with an
 * empty list.
 */
#include "promo/manifest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Oskavel::TumboPub::GetVersionText;
using Oskavel::TumboPub::LoadManifest;

// The label is skipped by its length and not compared, so 21 other characters before 42 still give
// 42. Spaces, one sign and a carriage return around the number are accepted; a trailing letter, a
// second number or a value beyond 32 bits gives -1.
TEST(ManifestVersion, IsTheNumberAfterTheTwentyOneCharacterLabel) {
  struct Case {
    const char* text;
    int version;
  };
  for (const Case& c : {
           Case{"ManifestFileVersion: 7\nCRC: 1", 7},
           Case{"ManifestFileVersion:  -3  \r\nx", -3},
           Case{"ManifestFileVersion: +12", 12},
           Case{"labels are not read!!42", 42},
           Case{"ManifestFileVersion: ", -1},
           Case{"ManifestFileVersion:", -1},
           Case{"", -1},
           Case{"ManifestFileVersion: 7a", -1},
           Case{"ManifestFileVersion: 1 2", -1},
           Case{"ManifestFileVersion: +-2", -1},
           Case{"ManifestFileVersion: 2147483648", -1},
           Case{"ManifestFileVersion: -2147483648", -2147483647 - 1},
           Case{"\nManifestFileVersion: 7", -1},
       }) {
    EXPECT_EQ(GetVersionText(c.text), c.version) << c.text;
  }
}

// The name must stay on the second line and the value on the fourth, since the blocks carry no
// other marker the tests vary.
std::string Block(const std::string& name, const std::string& value) {
  return "    Info:\n      Name: " + name + "\n      Dependencies: {}\n      Value: " + value + "\n";
}

const std::string kHeader = "ManifestFileVersion: 5\nCRC: 0\nAssetBundleManifest:\n  AssetBundleInfos:\n";

TEST(MainManifest, ReadsNamesAndValuesOfEveryBlock) {
  // Two blocks and the final empty line: 13 lines.
  const auto datas = LoadManifest(kHeader + Block(" mainframe ", "0") + Block("item: extra", " -4 "));
  EXPECT_EQ(datas.version, 5);
  ASSERT_EQ(datas.datas.size(), 2u);
  EXPECT_EQ(datas.datas[0]->name, "mainframe");
  EXPECT_EQ(datas.datas[0]->value, 0);
  EXPECT_EQ(datas.datas[1]->name, "item") << "the text up to a second colon";
  EXPECT_EQ(datas.datas[1]->value, -4);
  EXPECT_FALSE(datas.shouldUpdate);
  EXPECT_EQ(datas.tries, 0);
  EXPECT_FALSE(datas.datas[0]->isDone);

  const auto headerOnly = LoadManifest(kHeader);
  EXPECT_EQ(headerOnly.version, 5);
  EXPECT_TRUE(headerOnly.datas.empty());
}

// The last row holds the header, one good block and three lines of a second: 4 + 4 + 3 = 11 where
// 12 are needed. The good block is dropped too, so a caller never gets a partial list.
TEST(MainManifest, AnyFaultRejectsTheWholeManifest) {
  struct Case {
    const char* label;
    std::string text;
  };
  const std::string one = Block("a", "1");
  for (const Case& c : {
           Case{"empty", ""},
           Case{"short first line", "Version: 5\nCRC: 0\nx\ny\n" + one},
           Case{"no number", "ManifestFileVersion: five\nCRC: 0\nx\ny\n" + one},
           Case{"value not a number", kHeader + Block("a", "one")},
           Case{"name line without a colon",
                kHeader + "    Info:\n      Name mainframe\n      D\n      Value: 1\n"},
           Case{"a block running past the lines", kHeader + one + "    Info:\n      Name: b\n      D"},
       }) {
    const auto datas = LoadManifest(c.text);
    EXPECT_EQ(datas.version, -1) << c.label;
    EXPECT_TRUE(datas.datas.empty()) << c.label;
  }
}

}  // namespace
