/*
 * Decides which names may become cache paths and which cached files are old enough to delete.
 * Names taken from manifests or URLs pass through the name checks and CachePathFor, which yields a
 * path only if it lies below the given folder. Ageing rests on file times: TouchCachedFile renews
 * a file's access time, LastUseTime reads it back, and CacheClean compares it with the current
 * time.
 */
#include "promo/cache_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <system_error>

#include "engine/core/log.hpp"

namespace Oskavel::TumboPub {

namespace fs = std::filesystem;

namespace {

bool IsSafeFileName(std::string_view name) {
  // Refusing a leading dot rules out "." and ".." as well as hidden files.
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  for (const char c : name) {
    // Compared as unsigned, so bytes of 0x80 and above, as in UTF-8 names, are not mistaken for
    // control characters where char is signed.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace

bool IsSafeBundleName(std::string_view name) {
  // Leaves room for the nine characters of ".manifest", so the bundle's manifest name also fits
  // the limit.
  return IsSafeFileName(name) && name.size() + std::string_view(".manifest").size() <= kMaxNameLength;
}

bool IsSafeResourceName(std::string_view name) {
  if (name.empty()) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // An empty part is refused too, which excludes "/a", "a/" and "a//b".
    if (!IsSafeFileName(part)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string FileNameOf(const std::string& url) {
  const size_t slash = url.find_last_of('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string BundleNameOf(const std::string& url) {
  const std::string file = FileNameOf(url);
  const size_t dot = file.find_last_of('.');
  // Only the last extension goes: "L/a.b.manifest" gives "a.b". A dot in first place is not
  // treated as an extension, so ".x" stays whole.
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::optional<fs::path> CachePathFor(const fs::path& folder, std::string_view name) {
  if (!IsSafeResourceName(name)) return std::nullopt;
  const fs::path root = folder.lexically_normal();
  const fs::path full = (root / fs::path(std::string(name))).lexically_normal();
  // Compares path text only, so the file need not exist. For the folder "/c/" and the name "a/b"
  // the relative path is "a/b"; one starting with ".." would lie outside and is refused.
  const fs::path relative = full.lexically_relative(root);
  if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
  return full;
}

void TouchCachedFile(const fs::path& file) {
  // Sets the access time explicitly, as a mount may not record reads, and leaves the modification
  // time alone.
  const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
  utimensat(AT_FDCWD, file.c_str(), times, 0);
}

std::optional<double> LastUseTime(const fs::path& file) {
  struct stat st {};
  if (lstat(file.c_str(), &st) != 0) return std::nullopt;
  const auto seconds = [](const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9; };
  const double access = seconds(st.st_atim);
  const double modified = seconds(st.st_mtim);
  // The later of the two counts, so a file written recently but not read since is still fresh.
  return access > modified ? access : modified;
}

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int CacheClean(const fs::path& basePath, double days, double now) {
  std::error_code ec;
  int deleted = 0;
  std::vector<fs::path> files;
  // Files are collected first and deleted after the walk, so this folder does not change while it
  // is being iterated. Links are neither followed nor deleted, and emptied folders stay.
  for (fs::directory_iterator it(basePath, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(status)) {
      deleted += CacheClean(it->path(), days, now);
    } else if (fs::is_regular_file(status)) {
      files.push_back(it->path());
    }
  }
  if (ec) engine::Log::Error("Couldn't clean cache folder " + basePath.string() + ": " + ec.message());
  for (const fs::path& file : files) {
    const std::optional<double> used = LastUseTime(file);
    // With a limit of 7 days, a file last used 691200 seconds ago is 8 days old and goes; one at
    // exactly 7 days stays, as does one whose times cannot be read.
    if (!used || (now - *used) / 86400.0 <= days) continue;
    std::error_code removeError;
    if (fs::remove(file, removeError)) {
      // A file that had already vanished gives false without an error, so it is neither counted
      // nor logged.
      ++deleted;
    } else if (removeError) {
      engine::Log::Error("Couldn't delete cached file " + file.string() + ": " + removeError.message());
    }
  }
  return deleted;
}

}  // namespace Oskavel::TumboPub
