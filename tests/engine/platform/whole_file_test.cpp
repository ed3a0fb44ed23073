#include "engine/platform/whole_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/error.hpp"
#include "support/temp_dir.hpp"

namespace engine {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(WholeFile, ReplacesTheWholeFileAndLeavesNoScratchFile) {
  testing_support::TempDir dir;
  const auto file = dir / "data";
  WriteWholeFile(file, Bytes("a longer first content"));
  WriteWholeFile(file, Bytes("short"));
  EXPECT_EQ(ReadWholeFile(file), Bytes("short"));
  WriteWholeFile(file, Bytes(""), dir / "scratch");
  EXPECT_TRUE(ReadWholeFile(file).empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WholeFile, AFailedWriteKeepsTheOldFileAndNamesTheFile) {
  testing_support::TempDir dir;
  const auto file = dir / "data";
  WriteWholeFile(file, Bytes("old"));
  // A directory in the scratch file's place makes the write fail.
  std::filesystem::create_directories(dir / "blocked" / "inside");
  try {
    WriteWholeFile(file, Bytes("new"), dir / "blocked");
    FAIL() << "the write should fail";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("blocked"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadWholeFile(file), Bytes("old"));
  EXPECT_THROW(WriteWholeFile(dir / "missing" / "data", Bytes("x")), Error);
}

TEST(WholeFile, ReadingAMissingFileNamesIt) {
  testing_support::TempDir dir;
  try {
    (void)ReadWholeFile(dir / "nothing");
    FAIL() << "the read should fail";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("nothing"), std::string::npos) << e.what();
  }
}

TEST(WholeFile, AppendsAtTheEnd) {
  testing_support::TempDir dir;
  AppendToFile(dir / "log", Bytes("one "));
  AppendToFile(dir / "log", Bytes("two"));
  EXPECT_EQ(ReadWholeFile(dir / "log"), Bytes("one two"));
}

}  // namespace
}  // namespace engine
