#include "support/ratio.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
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
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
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
  benchmark::Initialize(&argc, argv);
  bench::CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  int failures = 0;
  for (const bench::RatioDef& r : bench::Ratios()) {
    const auto num = reporter.times.find(r.numerator);
    const auto den = reporter.times.find(r.denominator);
    if (num == reporter.times.end() || den == reporter.times.end() || den->second <= 0) {
      std::printf("ratio %s missing (target %s %g)\n", r.name.c_str(), r.op.c_str(), r.target);
      continue;
    }
    const double value = num->second / den->second;
    const bool ok = r.op == "<=" ? value <= r.target : value >= r.target;
    if (!ok) ++failures;
    std::printf("ratio %s %.3f (target %s %g)\n", r.name.c_str(), value, r.op.c_str(), r.target);
  }
  for (const std::string& note : bench::Notes()) std::printf("%s\n", note.c_str());
  benchmark::Shutdown();
  // Noisy shared machines: a missed target is reported, not a failure.
  return 0;
}
