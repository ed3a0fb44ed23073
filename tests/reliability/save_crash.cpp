// Crash safety of the save store. A child process loads the store, then sets
// a counter and writes the store in a loop, reporting each completed write
// through a pipe; the parent kills it with SIGKILL at a random moment, then a
// fresh process loads the store. Every load must succeed without a reset or
// an error and hold the last reported counter or a later one, and the store's
// directory holds no more than one interrupted write leaves behind.
//
//   save_crash [--kills N] [--seed S] [--max-delay-us U]

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "toolkit/persistence/save.hpp"

namespace {

namespace fs = std::filesystem;

struct Options {
  int kills = 200;
  uint64_t seed = 0;
  int maxDelayUs = 50000;
};

void WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(4);
    bytes += n;
    size -= static_cast<size_t>(n);
  }
}

[[noreturn]] void RunWriter(const fs::path& data, int report) {
  engine::Application::SetPersistentDataPath(data);
  int32_t counter = Save::GetEntry<int32_t>("counter");
  for (;;) {
    ++counter;
    Save::SetEntry("counter", counter);
    // Entries of changing sizes, so that files cross block boundaries.
    Save::SetEntry("note" + std::to_string(counter % 7),
                   std::string(static_cast<size_t>(counter % 300), 'x'));
    if (!Save::SaveData()) _exit(3);
    WriteAll(report, &counter, sizeof counter);
  }
}

struct LoadResult {
  int32_t counter = -1;
  int32_t errors = 0;
};

[[noreturn]] void RunLoader(const fs::path& data, int report) {
  engine::Application::SetPersistentDataPath(data);
  engine::LogCapture log;
  LoadResult result;
  result.counter = Save::GetEntry<int32_t>("counter");
  for (const engine::LogLine& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error) {
      std::fprintf(stderr, "loader: %s\n", line.text.c_str());
      ++result.errors;
    }
  }
  WriteAll(report, &result, sizeof result);
  _exit(0);
}

/// What a write cut short may leave beside the last completed one: its new
/// store file and its scratch file; nothing else. Empty when that holds.
std::string Leftovers(const fs::path& dir) {
  const auto storeName = [](const std::string& name) {
    return !name.empty() && name.find_first_not_of("-0123456789") == std::string::npos;
  };
  int stores = 0;
  int scratches = 0;
  std::string others;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".scratch";
    if (storeName(name)) {
      ++stores;
    } else if (name.size() > suffix.size() && name.ends_with(suffix) &&
               storeName(name.substr(0, name.size() - suffix.size()))) {
      ++scratches;
    } else {
      others += " " + name;
    }
  }
  if (stores <= 2 && scratches <= 1 && others.empty()) return "";
  return std::to_string(stores) + " store files, " + std::to_string(scratches) +
         " scratch files, others:" + others;
}

/// Runs `body` in a child with a pipe to the parent; returns the child's id
/// and the pipe's read end.
template <typename Body>
std::pair<pid_t, int> Spawn(Body body) {
  int fds[2] = {-1, -1};
  if (::pipe(fds) != 0) {
    std::perror("pipe");
    std::exit(2);
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    ::close(fds[0]);
    body(fds[1]);
  }
  ::close(fds[1]);
  return {pid, fds[0]};
}

/// Reads everything the child wrote until it closed the pipe.
std::string Drain(int fd) {
  std::string bytes;
  char chunk[4096] = {};
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

Options Parse(int argc, char** argv) {
  Options options;
  options.seed = std::random_device{}();
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--kills")
      options.kills = std::atoi(argv[i + 1]);
    else if (flag == "--seed")
      options.seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (flag == "--max-delay-us")
      options.maxDelayUs = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "usage: save_crash [--kills N] [--seed S] [--max-delay-us U]\n");
      std::exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  engine::Log::SetEcho(false);
  std::string pattern = (fs::temp_directory_path() / "tumbo-save-crash-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path data = pattern;
  std::mt19937_64 random(options.seed);
  std::uniform_int_distribution<int> delay(0, options.maxDelayUs);

  int32_t reported = 0;
  int writesCut = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int kill = 1; kill <= options.kills; ++kill) {
    const auto [writer, writes] = Spawn([&](int fd) { RunWriter(data, fd); });
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    const std::string reports = Drain(writes);
    if (!WIFSIGNALED(status)) {
      std::fprintf(stderr, "save_crash: writer ended by itself (status %d) before kill %d\n", status, kill);
      return 1;
    }
    for (size_t i = 0; i + sizeof(int32_t) <= reports.size(); i += sizeof(int32_t)) {
      int32_t value = 0;
      std::memcpy(&value, reports.data() + i, sizeof value);
      reported = std::max(reported, value);
    }
    if (reports.empty()) ++writesCut;

    const auto [loader, answer] = Spawn([&](int fd) { RunLoader(data, fd); });
    const std::string bytes = Drain(answer);
    ::waitpid(loader, &status, 0);
    LoadResult result;
    if (bytes.size() != sizeof result || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "save_crash: the loader failed after kill %d (seed %llu)\n", kill,
                   static_cast<unsigned long long>(options.seed));
      return 1;
    }
    std::memcpy(&result, bytes.data(), sizeof result);
    if (result.errors > 0 || result.counter < reported) {
      std::fprintf(
          stderr,
          "save_crash: after kill %d the store holds %d, last reported %d, %d errors (seed %llu, dir %s)\n",
          kill, result.counter, reported, result.errors, static_cast<unsigned long long>(options.seed),
          data.c_str());
      return 1;
    }
    reported = result.counter;
    // Every completed write cleans up after the writes cut short before it.
    if (const std::string left = reports.empty() ? "" : Leftovers(data / "save"); !left.empty()) {
      std::fprintf(stderr, "save_crash: after kill %d the store directory holds %s (seed %llu, dir %s)\n",
                   kill, left.c_str(), static_cast<unsigned long long>(options.seed), data.c_str());
      return 1;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "save_crash: %d kills (%d before any write completed), counter %d, every load held the last "
      "reported write or a later one, %.1f s, seed %llu\n",
      options.kills, writesCut, reported, seconds, static_cast<unsigned long long>(options.seed));
  std::error_code ignored;
  fs::remove_all(data, ignored);
  return 0;
}
