// Building a node graph grows linearly: 100,000 nodes against 10,000.

#include <benchmark/benchmark.h>

#include "djikstra_graph.hpp"
#include "support/ratio.hpp"
#include "toolkit/math/djikstra.hpp"

namespace {

void BM_DjikstraBuild(benchmark::State& state) {
  const bench::GraphShape shape = bench::MakeGraph(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    Oskavel::Utils::Djikstra graph;
    for (size_t i = 0; i < shape.instanceIDs.size(); ++i) graph.AddNode(shape.instanceIDs[i], shape.links[i]);
    graph.CacheDatas();
    benchmark::DoNotOptimize(graph);
  }
}
BENCHMARK(BM_DjikstraBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

TUMBO_RATIO(djikstra_build_100k_over_10k, "BM_DjikstraBuild/100000", "BM_DjikstraBuild/10000", "<=", 15);
