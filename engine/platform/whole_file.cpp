#include "engine/platform/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/error.hpp"

namespace engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const char* action, int error) {
  throw Error(file.string() + ": could not " + action + " (" + std::strerror(error) + ")");
}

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
    _fd = -1;
    return result;
  }

 private:
  int _fd = -1;
};

int OpenRetrying(const std::filesystem::path& file, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(file.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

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

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file) {
  const Descriptor fd(OpenRetrying(file, O_RDONLY));
  if (fd.get() < 0) Fail(file, "open for reading", errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) Fail(file, "read its size", errno);
  if (S_ISDIR(info.st_mode)) Fail(file, "read", EISDIR);
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(info.st_size > 0 ? info.st_size : 0));
  uint8_t chunk[65536] = {};
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(file, "read", errno);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

void WriteWholeFile(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                    const std::filesystem::path& scratch) {
  try {
    Descriptor fd(OpenRetrying(scratch, O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd.get() < 0) Fail(scratch, "create", errno);
    WriteAll(fd, scratch, bytes);
    Sync(fd, scratch);
    if (fd.Close() != 0) Fail(scratch, "close", errno);
    if (::rename(scratch.c_str(), file.c_str()) != 0) Fail(file, "replace", errno);
  } catch (const Error&) {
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

void AppendToFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  const Descriptor fd(OpenRetrying(file, O_WRONLY | O_CREAT | O_APPEND, 0644));
  if (fd.get() < 0) Fail(file, "open for appending", errno);
  WriteAll(fd, file, bytes);
  Sync(fd, file);
}

void FlushDirectory(const std::filesystem::path& directory) {
  const std::filesystem::path dir = directory.empty() ? std::filesystem::path(".") : directory;
  const Descriptor fd(OpenRetrying(dir, O_RDONLY | O_DIRECTORY));
  if (fd.get() < 0) Fail(dir, "open the directory", errno);
  Sync(fd, dir);
}

}  // namespace engine
