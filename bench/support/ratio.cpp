#include "support/ratio.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/log.hpp"

namespace bench {
namespace {

struct RatioDef {
  std::string name, numerator, denominator, op;
  double target = 0;
  std::string counter;
};

std::vector<RatioDef>& Ratios() {
  static std::vector<RatioDef> ratios;
  return ratios;
}

std::vector<std::string>& Notes() {
  static std::vector<std::string> notes;
  return notes;
}

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text: the output goes to logs and through grep.
  CollectingReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations == 0 || run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration) {
        Record(single, run.benchmark_name(), run);
      } else if (run.aggregate_name == "median") {
        Record(median, run.run_name.str(), run);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  /// Real time per iteration by benchmark, or the value of one of its
  /// counters: the median over repetitions when it ran several times (on a
  /// shared machine one repetition may be slowed by a neighbour, in either
  /// benchmark of a ratio), else its one run; 0 when it did not run.
  [[nodiscard]] double Value(const std::string& name, const std::string& counter) const {
    const Values& values = median.contains(name) ? median : single;
    const auto it = values.find(name);
    if (it == values.end()) return 0;
    const auto value = it->second.find(counter);
    return value != it->second.end() ? value->second : 0;
  }

 private:
  // By benchmark: the real time under "", then the counters.
  using Values = std::map<std::string, std::map<std::string, double>>;
  static void Record(Values& values, const std::string& name, const Run& run) {
    std::map<std::string, double>& v = values[name];
    v[""] = run.GetAdjustedRealTime();
    for (const auto& [counter, value] : run.counters) v[counter] = value.value;
  }
  Values single, median;
};

}  // namespace

RatioRegistrar::RatioRegistrar(std::string name, std::string numerator, std::string denominator,
                               std::string op, double target, std::string counter) {
  Ratios().push_back({std::move(name), std::move(numerator), std::move(denominator), std::move(op), target,
                      std::move(counter)});
}

void Note(std::string line) { Notes().push_back(std::move(line)); }

}  // namespace bench

int main(int argc, char** argv) {
  engine::Log::SetEcho(false);
  // Unless asked otherwise, each benchmark runs five times and ratios compare
  // medians. Repetitions are not interleaved: a benchmark that allocates much
  // would leave the allocator warm, or fragmented, for the next one.
  std::vector<char*> args(argv, argv + argc);
  bool repetitions = false;
  for (int i = 1; i < argc; ++i) repetitions |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  static char kRepetitions[] = "--benchmark_repetitions=5";
  static char kAggregates[] = "--benchmark_display_aggregates_only=true";
  if (!repetitions) args.insert(args.begin() + 1, {kRepetitions, kAggregates});
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::vector<std::string> notes;
  for (const bench::RatioDef& r : bench::Ratios()) {
    const double num = reporter.Value(r.numerator, r.counter);
    const double den = reporter.Value(r.denominator, r.counter);
    char value[32] = "missing";
    if (num > 0 && den > 0) std::snprintf(value, sizeof(value), "%.3f", num / den);
    if (r.op.empty()) {
      notes.push_back("note " + r.name + " " + value);
    } else {
      std::printf("ratio %s %s (target %s %g)\n", r.name.c_str(), value, r.op.c_str(), r.target);
    }
  }
  for (const std::string& note : notes) std::printf("%s\n", note.c_str());
  for (const std::string& note : bench::Notes()) std::printf("%s\n", note.c_str());
  benchmark::Shutdown();
  // Noisy shared machines: a missed target is reported, not a failure.
  return 0;
}
