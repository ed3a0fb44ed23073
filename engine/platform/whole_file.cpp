/*
 * Reads, replaces, creates and appends to files with POSIX calls, and throws with the file's name
 * when a step fails. The replacing writers fill a scratch file and rename it into place, so the
 * final name does not show partly written content, then flush the directory so that the rename
 * survives a crash. Descriptor closes the file on the way out, exceptions included. The failure
 * hook for tests is asked before a read opens its file; writes do not consult it.
 */
#include "engine/platform/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/error.hpp"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* action, int error) {
  throw Error(file.string() + ": could not " + action + " (" + std::strerror(error) + ")");
}

// Owns one descriptor and closes it when the scope ends. Copying is deleted because two owners
// would close the same number twice. A negative value stands for a failed open and is not closed.
class Descriptor {
 public:
  explicit Descriptor(int fd) : _fd(fd) {}
  ~Descriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return _fd; }
  /// Closes now so that a failing close is reported.
  [[nodiscard]] int Close() {
    const int result = ::close(_fd);
    // Cleared even when the close failed: the number may already belong to another file, and the
    // destructor must not close that one.
    _fd = -1;
    return result;
  }

 private:
  int _fd = -1;
};

// Retries an open that a signal interrupted. The mode matters only together with O_CREAT; on
// failure the result is negative and errno still holds the reason for the caller.
int OpenRetrying(const std::filesystem::path& file, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(file.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A write may accept fewer bytes than asked, so each pass continues after those already taken, and
// an interrupted write is simply repeated.
void WriteAll(const Descriptor& fd, const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(file, "write", errno);
    }
    done += static_cast<size_t>(n);
  }
}

void Sync(const Descriptor& fd, const std::filesystem::path& file) {
  if (::fsync(fd.get()) != 0) Fail(file, "flush to disk", errno);
}

ReadFailure& InjectedReadFailure() {
  static ReadFailure failure;
  return failure;
}

[[noreturn]] void TooLarge(const std::filesystem::path& file, uint64_t size, size_t maxBytes) {
  throw ContentError(file.string(), "size " + std::to_string(size),
                     "larger than the limit of " + std::to_string(maxBytes) + " bytes");
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file) {
  return ReadWholeFile(file, std::numeric_limits<size_t>::max());
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file, size_t maxBytes) {
  if (const ReadFailure& failure = InjectedReadFailure()) {
    // A non-zero result is treated as the errno of a failed open; zero lets the real read go
    // ahead.
    if (const int error = failure(file); error != 0) Fail(file, "open for reading", error);
  }
  const Descriptor fd(OpenRetrying(file, O_RDONLY));
  if (fd.get() < 0) Fail(file, "open for reading", errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) Fail(file, "read its size", errno);
  // Opening a directory for reading succeeds on Linux, so it is turned away here with a clear
  // reason.
  if (S_ISDIR(info.st_mode)) Fail(file, "read", EISDIR);
  // The reported size serves only to refuse early and to reserve memory. The loop below reads to
  // the real end, so a file that reports 0 but has content, as many under /proc do, is still read
  // whole.
  const uint64_t size = static_cast<uint64_t>(info.st_size > 0 ? info.st_size : 0);
  if (size > maxBytes) TooLarge(file, size, maxBytes);
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(size));
  uint8_t chunk[65536] = {};
  // The size of bytes never passes maxBytes, so the subtraction in the check cannot wrap, while a
  // sum could when the limit is the largest size_t. With a limit of 10 and 8 bytes read, a chunk
  // of 3 is refused because 3 > 2.
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(file, "read", errno);
    }
    if (n == 0) break;
    // A file that grows while it is read is held to the same limit.
    if (static_cast<size_t>(n) > maxBytes - bytes.size()) TooLarge(file, bytes.size() + n, maxBytes);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

// The scratch path must be on the same file system as the target, since rename does not cross file
// systems. A scratch file left from before is truncated and used again.
void WriteWholeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                    const std::filesystem::path& scratch) {
  try {
    Descriptor fd(OpenRetrying(scratch, O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd.get() < 0) Fail(scratch, "create", errno);
    WriteAll(fd, scratch, bytes);
    // Flushed before the rename; otherwise a crash could leave the final name on a file whose
    // bytes never reached the disk.
    Sync(fd, scratch);
    if (fd.Close() != 0) Fail(scratch, "close", errno);
    if (::rename(scratch.c_str(), file.c_str()) != 0) Fail(file, "replace", errno);
  } catch (const Error&) {
    // The unlink may change errno, so the value is put back for a caller that reads it after the
    // exception.
    const int saved = errno;
    ::unlink(scratch.c_str());
    errno = saved;
    throw;
  }
  FlushDirectory(file.parent_path());
}

void WriteWholeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  std::filesystem::path scratch = file;
  scratch += ".tmp";
  WriteWholeFile(file, bytes, scratch);
}

// Returns false when the scratch name is already taken, in which case nothing is written. It does
// not report an existing target: that one is replaced.
bool WriteNewFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                  const std::filesystem::path& scratch) {
  Descriptor fd(OpenRetrying(scratch, O_WRONLY | O_CREAT | O_EXCL, 0644));
  if (fd.get() < 0) {
    if (errno == EEXIST) return false;
    Fail(scratch, "create", errno);
  }
  bool renamed = false;
  try {
    WriteAll(fd, scratch, bytes);
    // A new name is put in place before the flush: on a journalling file
    // system one flush then makes the bytes and the name durable together,
    // and the directory's flush finds little left. An existing file of that
    // name is only replaced by flushed bytes; without the no-replace rename
    // (a file system that lacks it), every write takes that order.
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) {
      // Set before the flush, which may throw, so that the handler removes the new file under the
      // name it has by then.
      renamed = true;
      Sync(fd, file);
    } else if (errno == EEXIST || errno == EINVAL || errno == ENOSYS) {
      // The target exists or the file system lacks the no-replace rename, so the bytes are flushed
      // first and an ordinary rename follows.
      Sync(fd, scratch);
      if (::rename(scratch.c_str(), file.c_str()) != 0) Fail(file, "replace", errno);
    } else {
      Fail(file, "create", errno);
    }
    if (fd.Close() != 0) Fail(file, "close", errno);
    FlushDirectory(file.parent_path());
  } catch (const Error&) {
    const int saved = errno;
    ::unlink(renamed ? file.c_str() : scratch.c_str());
    errno = saved;
    throw;
  }
  return true;
}

void AppendToFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  // O_APPEND places each write at the current end of the file, even when another process has added
  // to it meanwhile.
  const Descriptor fd(OpenRetrying(file, O_WRONLY | O_CREAT | O_APPEND, 0644));
  if (fd.get() < 0) Fail(file, "open for appending", errno);
  WriteAll(fd, file, bytes);
  Sync(fd, file);
}

void SetReadFailureForTests(ReadFailure failure) { InjectedReadFailure() = std::move(failure); }

void FlushDirectory(const std::filesystem::path& directory) {
  // A bare name such as "a.txt" has an empty parent path, which open would reject; it means the
  // current directory.
  const std::filesystem::path dir = directory.empty() ? std::filesystem::path(".") : directory;
  const Descriptor fd(OpenRetrying(dir, O_RDONLY | O_DIRECTORY));
  if (fd.get() < 0) Fail(dir, "open the directory", errno);
  Sync(fd, dir);
}

}  // namespace engine
