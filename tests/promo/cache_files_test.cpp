/*
 * Checks which names may become paths in the cache and which cached files a clean deletes. The
 * clean tests write into temporary folders, set the files' times back with SetTimes and pass in
 * the current time, so no waiting is needed.
 */
#include "promo/cache_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/world_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Oskavel::TumboPub;

TEST(CacheNames, OnlyPlainNamesBecomeCachePaths) {
  struct Case {
    std::string name;
    bool bundle;
    bool resource;
  };
  for (const Case& c : {
           // A bundle name is a single plain file name, while a resource name may also hold
           // folders. The last four rows try the length limits: a bundle name must stay 9
           // characters shorter, the length of ".manifest", which is added for its second file.
           Case{"item1", true, true},
           Case{"video.mp4", true, true},
           Case{"clips/video.mp4", false, true},
           Case{"", false, false},
           Case{"..", false, false},
           Case{".", false, false},
           Case{"../escape", false, false},
           Case{"clips/../../escape", false, false},
           Case{"/etc/passwd", false, false},
           Case{"C:evil", false, false},
           Case{"..\\up", false, false},
           Case{"a\\b", false, false},
           Case{".hidden", false, false},
           Case{"clips//a", false, false},
           Case{"clips/", false, false},
           Case{std::string("a\nb"), false, false},
           Case{std::string(kMaxNameLength - 9, 'a'), true, true},
           Case{std::string(kMaxNameLength - 8, 'a'), false, true},
           Case{std::string(kMaxNameLength, 'a'), false, true},
           Case{std::string(kMaxNameLength + 1, 'a'), false, false},
       }) {
    EXPECT_EQ(IsSafeBundleName(c.name), c.bundle) << c.name;
    EXPECT_EQ(IsSafeResourceName(c.name), c.resource) << c.name;
    // CachePathFor follows the resource rule, so it gives a path for "clips/video.mp4" although
    // that is no bundle name.
    EXPECT_EQ(CachePathFor("/cache/0/", c.name).has_value(), c.resource) << c.name;
  }
  EXPECT_EQ(*CachePathFor("/cache/0/", "clips/a.mp4"), fs::path("/cache/0/clips/a.mp4"));
}

// utimensat takes the access time first and the modification time second. A day counts as 86400 s,
// and fractions of a second are dropped.
void SetTimes(const fs::path& file, double accessAgoDays, double modifiedAgoDays) {
  const double now = NowSeconds();
  auto at = [now](double days) {
    const double t = now - days * 86400.0;
    return timespec{static_cast<time_t>(t), 0};
  };
  const timespec times[2] = {at(accessAgoDays), at(modifiedAgoDays)};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST(CacheClean, DeletesFilesUnusedForLongerThanTheLimitByTheLaterTime) {
  tumbo_test::TempDir dir;
  struct Case {
    const char* file;
    double accessDays;
    double modifiedDays;
    bool kept;
  };
  // The later of the two times decides: "read today" was written 8 days ago but stays, and only
  // the two files with both times beyond 7 days go.
  const Case cases[] = {
      {"old", 8, 8, false},          {"sub/deeper/old", 8, 9, false}, {"read today", 0, 8, true},
      {"written today", 8, 0, true}, {"six days", 6, 6, true},
  };
  for (const Case& c : cases) {
    dir.Write(c.file, "x");
    SetTimes(dir.path() / c.file, c.accessDays, c.modifiedDays);
  }
  EXPECT_EQ(CacheClean(dir.path(), 7, NowSeconds()), 2);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.file), c.kept) << c.file;
  EXPECT_TRUE(fs::is_directory(dir.path() / "sub/deeper")) << "folders stay";

  dir.Write("touched", "x");
  SetTimes(dir.path() / "touched", 8, 8);
  TouchCachedFile(dir.path() / "touched");
  // The zero also covers the three files kept above, which a second clean must leave alone.
  EXPECT_EQ(CacheClean(dir.path(), 7, NowSeconds()), 0) << "a file read today survives";
}

// The target is 30 days old, so a clean that walked through the folder link or judged the file
// link by its target would delete something. The count of 0 and the surviving link show that
// neither happened.
TEST(CacheClean, NeverFollowsALinkOutOfTheCache) {
  tumbo_test::TempDir cache;
  tumbo_test::TempDir outside;
  outside.Write("precious", "x");
  SetTimes(outside.path() / "precious", 30, 30);
  fs::create_directory_symlink(outside.path(), cache.path() / "link");
  fs::create_symlink(outside.path() / "precious", cache.path() / "file link");
  EXPECT_EQ(CacheClean(cache.path(), 7, NowSeconds()), 0);
  EXPECT_TRUE(fs::exists(outside.path() / "precious"));
  EXPECT_TRUE(fs::is_symlink(cache.path() / "file link"));
}

}  // namespace
