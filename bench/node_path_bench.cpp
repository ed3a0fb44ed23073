// Evaluating a node path by progress against plain linear interpolation over
// the same pre-computed polyline, found by a binary search.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "support/ratio.hpp"
#include "toolkit/math/curve.hpp"

namespace {

using engine::Vector3;
using Oskavel::Tools::Curve;

constexpr int kNodes = 1000;
constexpr int kProgressValues = 100000;

/// One bent 1,000-node path (a rising spiral with smooth handles), its
/// polyline computed once, and the progress values both sides evaluate.
struct Shared {
  Curve curve;
  std::vector<float> progress;
  /// The baseline's table: distance along the polyline at each point.
  std::vector<float> cumulative;

  Shared() {
    for (int i = 0; i < kNodes; ++i) {
      const float a = 0.05f * static_cast<float>(i);
      const Vector3 p{10 * std::cos(a), 0.1f * static_cast<float>(i), 10 * std::sin(a)};
      const Vector3 tangent{-std::sin(a), 0.02f, std::cos(a)};
      curve.path.emplace_back(p, -tangent * 0.2f, tangent * 0.2f, Curve::NodeDataType::Symmetry, "n");
    }
    curve.ComputePath();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    for (int i = 0; i < kProgressValues; ++i) progress.push_back(uniform(rng));
    const std::vector<Curve::ComputedPath>& points = curve.preComputedPath;
    cumulative.resize(points.size());
    float along = 0;
    for (size_t k = 0; k < points.size(); ++k) {
      if (k > 0) along += engine::Distance(points[k - 1].position, points[k].position);
      cumulative[k] = along;
    }
    (void)curve.EvalLocal(0);  // the share table, built on first use
  }
  static Shared& Get() {
    static Shared& shared = *new Shared;
    return shared;
  }
};

void BM_NodePathEval(benchmark::State& state) {
  Shared& s = Shared::Get();
  // Curve::EvalLocal for every progress value.
  for (auto _ : state) {
    Vector3 sum{0, 0, 0};
    for (float p : s.progress) sum += s.curve.EvalLocal(p);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_PolylineBinarySearch(benchmark::State& state) {
  Shared& s = Shared::Get();
  const std::vector<Curve::ComputedPath>& points = s.curve.preComputedPath;
  const std::vector<float>& cumulative = s.cumulative;
  const float total = cumulative.back();
  // For every progress value: the distance along, the point before it by
  // std::upper_bound over the cumulative lengths, and a lerp to the next one.
  for (auto _ : state) {
    Vector3 sum{0, 0, 0};
    for (float p : s.progress) {
      const float d = std::clamp(p, 0.0f, 1.0f) * total;
      size_t k =
          static_cast<size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), d) - cumulative.begin());
      k = std::clamp<size_t>(k, 1, points.size() - 1) - 1;
      const float step = cumulative[k + 1] - cumulative[k];
      const float t = step > 0 ? (d - cumulative[k]) / step : 0.0f;
      sum += points[k].position + (points[k + 1].position - points[k].position) * t;
    }
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

BENCHMARK(BM_NodePathEval)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PolylineBinarySearch)->Unit(benchmark::kMicrosecond);
TUMBO_RATIO(node_path_eval_over_polyline, "BM_NodePathEval", "BM_PolylineBinarySearch", "<=", 1.5);
