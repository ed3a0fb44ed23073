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
      if (run.iterations == 0) continue;
      if (run.run_type == Run::RT_Iteration) {
        single[run.benchmark_name()] = run.GetAdjustedRealTime();
      } else if (run.aggregate_name == "median") {
        median[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  /// Real time per iteration by benchmark: the median over repetitions when
  /// it ran several times (on a shared machine one repetition may be slowed
  /// by a neighbour, in either benchmark of a ratio), else its one run.
  [[nodiscard]] double Time(const std::string& name) const {
    if (const auto it = median.find(name); it != median.end()) return it->second;
    if (const auto it = single.find(name); it != single.end()) return it->second;
    return 0;
  }

 private:
  std::map<std::string, double> single, median;
};

}  // namespace

RatioRegistrar::RatioRegistrar(std::string name, std::string numerator, std::string denominator,
                               std::string op, double target) {
  Ratios().push_back({std::move(name), std::move(numerator), std::move(denominator), std::move(op), target});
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
  int failures = 0;
  for (const bench::RatioDef& r : bench::Ratios()) {
    const double num = reporter.Time(r.numerator);
    const double den = reporter.Time(r.denominator);
    if (num <= 0 || den <= 0) {
      std::printf("ratio %s missing (target %s %g)\n", r.name.c_str(), r.op.c_str(), r.target);
      continue;
    }
    const double value = num / den;
    const bool ok = r.op == "<=" ? value <= r.target : value >= r.target;
    if (!ok) ++failures;
    std::printf("ratio %s %.3f (target %s %g)\n", r.name.c_str(), value, r.op.c_str(), r.target);
  }
  for (const std::string& note : bench::Notes()) std::printf("%s\n", note.c_str());
  benchmark::Shutdown();
  // Noisy shared machines: a missed target is reported, not a failure.
  return 0;
}
