/*
 * Sends each log line to stderr, when echo is on, and then to the installed sinks in the order
 * they were added. The sinks, the id counter and the echo switch are one process-wide state. A
 * capture is itself a sink that stores lines from its construction to its destruction.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
  int id = 0;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  // Counts up and is not reset, so the id of a removed sink is not handed out again.
  int nextId = 1;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  const LogLine line{level, std::string(text)};
  if (state.echo) {
    std::fprintf(stderr, "%s %s\n", level == LogLevel::Error ? "[error]" : "[info] ", line.text.c_str());
  }
  // A sink may remove itself while it runs: walk a copy.
  const std::vector<SinkEntry> sinks = state.sinks;
  // Because of the copy, a sink removed during this walk still receives the current line, and one
  // added during it starts with the next.
  for (const SinkEntry& entry : sinks) entry.sink(line);
}

void Log::SetEcho(bool echo) { State().echo = echo; }

int Log::AddSink(Sink sink) {
  LogState& state = State();
  const int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the capture must stay at one address and unregister before its lines
  // are destroyed.
  _id = Log::AddSink([this](const LogLine& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_id); }

bool LogCapture::Contains(std::string_view part) const { return Count(part) > 0; }

bool LogCapture::ContainsError(std::string_view part) const {
  return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) {
    return l.level == LogLevel::Error && l.text.find(part) != std::string::npos;
  });
}

int LogCapture::Count(std::string_view part) const {
  return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) {
    return l.text.find(part) != std::string::npos;
  }));
}

std::string LogCapture::Text() const {
  std::string all;
  for (const LogLine& l : _lines) {
    all += l.level == LogLevel::Error ? "[error] " : "[info] ";
    all += l.text;
    all += '\n';
  }
  return all;
}

}  // namespace engine
