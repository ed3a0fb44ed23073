/*
 * Puts content or a file under a new name using renames, so that the target name does not show a
 * half-written file. ReplaceFile creates a scratch file beside the target, writes and flushes it,
 * renames it over the target and flushes the directory, in that order. MoveAside takes the first
 * free suffixed name.
 */
#include "engine/platform/replace_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/error.hpp"
#include "engine/platform/random_bytes.hpp"
#include "engine/platform/whole_file.hpp"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* action, int error) {
  throw Error(file.string() + ": could not " + action + " (" + std::strerror(error) + ")");
}

std::filesystem::path ScratchName(const std::filesystem::path& file) {
  constexpr size_t kBytes = 8;
  std::array<uint8_t, kBytes> random{};
  RandomBytes(random);
  char hex[2 * kBytes + 1] = {};
  // Each byte writes two digits and a terminator, which the next byte overwrites; the last
  // terminator needs the extra element of the array.
  for (size_t i = 0; i < kBytes; ++i) std::snprintf(hex + 2 * i, 3, "%02x", random[i]);
  return file.parent_path() / ("." + file.filename().string() + "." + hex);
}

/// A new file under a name that did not exist, open for writing.
int CreateScratch(const std::filesystem::path& file, std::filesystem::path& scratch) {
  constexpr int kTries = 64;
  for (int i = 0; i < kTries; ++i) {
    scratch = ScratchName(file);
    // O_EXCL makes the check for an existing name and the creation one step, so no other process
    // can slip a file in between.
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A taken name or an interrupted call leads to another try with a new name; other errors end
    // the loop at once.
    if (errno != EEXIST && errno != EINTR) Fail(scratch, "create", errno);
  }
  Fail(file.parent_path() / ("." + file.filename().string() + ".*"), "create a scratch file", EEXIST);
}

void WriteAndClose(int fd, const std::filesystem::path& scratch, std::span<const uint8_t> bytes) {
  size_t done = 0;
  int error = 0;
  // A write may take only part of the bytes, so the loop goes on from where it stopped. Errors are
  // kept rather than thrown here, so that the descriptor is closed on failure too.
  while (error == 0 && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  // The first error is the one reported; a failing close counts only when nothing failed before
  // it.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) Fail(scratch, "write", error);
}

}  // namespace

void ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  std::filesystem::path scratch;
  const int fd = CreateScratch(file, scratch);
  try {
    WriteAndClose(fd, scratch, bytes);
    if (::rename(scratch.c_str(), file.c_str()) != 0) Fail(file, "replace", errno);
  } catch (const Error&) {
    ::unlink(scratch.c_str());
    throw;
  }
  // Outside the try block because the scratch name is gone after the rename. An error from here
  // means that the file already has its new content.
  FlushDirectory(file.parent_path());
}

std::filesystem::path MoveAside(const std::filesystem::path& file, const std::string& suffix) {
  constexpr int kTries = 1000;
  for (int i = 1; i <= kTries; ++i) {
    std::filesystem::path aside = file;
    // With the suffix ".bad", the first try is file.bad, the second file.bad-2, the third
    // file.bad-3.
    aside += suffix + (i == 1 ? std::string() : "-" + std::to_string(i));
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      FlushDirectory(file.parent_path());
      return aside;
    }
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) Fail(file, "move aside", errno);
    // A file system without a no-replace rename: a new link fails on a name
    // that exists just the same.
    if (::link(file.c_str(), aside.c_str()) != 0) {
      if (errno == EEXIST) continue;
      Fail(file, "move aside", errno);
    }
    // Between link and unlink both names lead to the same file, so the content is never without a
    // name.
    if (::unlink(file.c_str()) != 0) Fail(file, "move aside", errno);
    FlushDirectory(file.parent_path());
    return aside;
  }
  Fail(file, "move aside", EEXIST);
}

}  // namespace engine
