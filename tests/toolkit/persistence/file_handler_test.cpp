/*
 * Round-trips text and bytes through FileHandler in a temporary directory, covering truncation,
 * appending, missing files and the choice of encoding on reading.
 */
#include "toolkit/persistence/file_handler.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace Oskavel::Tools {
namespace {

TEST(FileHandler, WritesReplaceOrAppendAndReadBack) {
  tumbo_test::TempDir dir;
  const std::string file = (dir.path() / "f.txt").string();
  // The longer text goes first, so a replacing write that did not truncate would leave its tail
  // behind "one".
  FileHandler::WriteFile(file, "first and long", false);
  FileHandler::WriteFile(file, "one", false);
  FileHandler::WriteFile(file, " two", true);
  EXPECT_EQ(FileHandler::ReadFile(file), "one two");
  FileHandler::WriteFile(file, std::vector<uint8_t>{1, 2});
  EXPECT_EQ(FileHandler::ReadBytes(file), (std::vector<uint8_t>{1, 2}));
}

TEST(FileHandler, MissingFilesReadEmpty) {
  tumbo_test::TempDir dir;
  EXPECT_EQ(FileHandler::ReadFile((dir.path() / "none").string()), "");
  EXPECT_TRUE(FileHandler::ReadBytes((dir.path() / "none").string()).empty());
}

TEST(FileHandler, TheByteOrderMarkChoosesTheEncoding) {
  tumbo_test::TempDir dir;
  const std::string file = (dir.path() / "f.txt").string();
  struct Case {
    std::vector<uint8_t> bytes;
    const char* text;
  };
  // The fourth case starts with the same FF FE as the second; the two zeros after it make it
  // UTF-32, so the longer mark has to win.
  const Case cases[] = {
      {{0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}, "h\xC3\xA9"},
      {{0xFF, 0xFE, 'h', 0, 0xE9, 0}, "h\xC3\xA9"},
      {{0xFE, 0xFF, 0, 'h', 0, 0xE9}, "h\xC3\xA9"},
      {{0xFF, 0xFE, 0, 0, 'h', 0, 0, 0}, "h"},
      {{0, 0, 0xFE, 0xFF, 0, 0, 0, 'h'}, "h"},
      {{'h', 0xC3, 0xA9}, "h\xC3\xA9"},
  };
  for (const Case& c : cases) {
    FileHandler::WriteFile(file, c.bytes);
    EXPECT_EQ(FileHandler::ReadFile(file), c.text);
  }
}

}  // namespace
}  // namespace Oskavel::Tools
