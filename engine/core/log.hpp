#pragma once
/// The engine's log: lines at information and error level, written to stderr
/// and to every installed sink. Tests install a `LogCapture` to read them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// When false, lines go only to the sinks (tests keep their output short).
  static void SetEcho(bool echo);

  using Sink = std::function<void(const LogLine&)>;
  /// Adds a sink and returns its id for `RemoveSink`.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

/// Collects every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogLine>& Lines() const { return _lines; }
  /// True when some line of the level contains `part`.
  [[nodiscard]] bool Contains(std::string_view part) const;
  [[nodiscard]] bool ContainsError(std::string_view part) const;
  /// Number of lines that contain `part`.
  [[nodiscard]] int Count(std::string_view part) const;
  [[nodiscard]] std::string Text() const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<LogLine> _lines;
  int _id = 0;
};

}  // namespace engine
