/*
 * Checks in a temporary directory that a file is replaced as a whole or not at all, that reading
 * and appending work on whole contents, and that errors name the path concerned. Writes go through
 * a scratch file, whose path the caller may choose.
 */
#include "engine/platform/whole_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.hpp"
#include "support/world_fixture.hpp"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(WholeFile, ReplacesTheWholeFileAndLeavesNoScratchFile) {
  tumbo_test::TempDir dir;
  const auto file = dir.path() / "data";
  WriteWholeFile(file, Bytes("a longer first content"));
  // Shorter than the first content, so a write that did not cut the file would leave old text
  // behind.
  WriteWholeFile(file, Bytes("short"));
  EXPECT_EQ(ReadWholeFile(file), Bytes("short"));
  WriteWholeFile(file, Bytes(""), dir.path() / "scratch");
  EXPECT_TRUE(ReadWholeFile(file).empty());
  // Counts the directory's entries; a scratch file left by any of the three writes would make it
  // more than one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WholeFile, AFailedWriteKeepsTheOldFileAndNamesTheFile) {
  tumbo_test::TempDir dir;
  const auto file = dir.path() / "data";
  WriteWholeFile(file, Bytes("old"));
  // A directory in the scratch file's place makes the write fail.
  std::filesystem::create_directories(dir.path() / "blocked" / "inside");
  try {
    WriteWholeFile(file, Bytes("new"), dir.path() / "blocked");
    FAIL() << "the write should fail";
  } catch (const Error& e) {
    // The message names the scratch path, where the write failed, not the target.
    EXPECT_NE(std::string(e.what()).find("blocked"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadWholeFile(file), Bytes("old"));
  // A missing parent directory is an error; it is not created.
  EXPECT_THROW(WriteWholeFile(dir.path() / "missing" / "data", Bytes("x")), Error);
}

TEST(WholeFile, ReadingAMissingFileNamesIt) {
  tumbo_test::TempDir dir;
  try {
    (void)ReadWholeFile(dir.path() / "nothing");
    FAIL() << "the read should fail";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("nothing"), std::string::npos) << e.what();
  }
}

TEST(WholeFile, AppendsAtTheEnd) {
  tumbo_test::TempDir dir;
  // The file does not exist yet, so the first append creates it.
  AppendToFile(dir.path() / "log", Bytes("one "));
  AppendToFile(dir.path() / "log", Bytes("two"));
  EXPECT_EQ(ReadWholeFile(dir.path() / "log"), Bytes("one two"));
}

}  // namespace
}  // namespace engine
