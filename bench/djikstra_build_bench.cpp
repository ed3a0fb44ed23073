// Building a node graph: 100,000 nodes against 10,000 (the build grows
// linearly), and 100,000 nodes against a Boost Graph adjacency list built
// from the same list.

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <unordered_map>

#include "djikstra_graph.hpp"
#include "support/ratio.hpp"
#include "toolkit/math/djikstra.hpp"

namespace {

constexpr int32_t kNodes = 100000;

// Adds the nodes in order, links by identifier (most given before their
// target exists), then caches them for queries; the graph is destroyed in
// the timed loop.
void BM_DjikstraBuild(benchmark::State& state) {
  const bench::GraphShape shape = bench::MakeGraph(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    Oskavel::Utils::Djikstra graph;
    for (size_t i = 0; i < shape.instanceIDs.size(); ++i) graph.AddNode(shape.instanceIDs[i], shape.links[i]);
    graph.CacheDatas();
    benchmark::DoNotOptimize(graph);
  }
}
BENCHMARK(BM_DjikstraBuild)->Arg(10000)->Arg(kNodes)->Unit(benchmark::kMillisecond);

// The same list into a Boost adjacency list (vertices and out-edges in
// vectors): one pass adds the vertices and maps identifiers to them, a second
// adds an edge for every link whose identifier a node carries. It is told the
// node count up front, which the graph above is not; the graph is destroyed
// in the timed loop.
void BM_BoostAdjacencyListBuild(benchmark::State& state) {
  using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
  const bench::GraphShape shape = bench::MakeGraph(kNodes);
  const size_t count = shape.instanceIDs.size();
  for (auto _ : state) {
    Graph g(count);
    std::unordered_map<int32_t, int32_t> vertexOf;
    vertexOf.reserve(count);
    for (size_t i = 0; i < count; ++i) vertexOf.emplace(shape.instanceIDs[i], static_cast<int32_t>(i));
    for (size_t i = 0; i < count; ++i) {
      for (const int32_t id : shape.links[i]) {
        if (const auto it = vertexOf.find(id); it != vertexOf.end()) boost::add_edge(i, it->second, g);
      }
    }
    benchmark::DoNotOptimize(g);
  }
}
BENCHMARK(BM_BoostAdjacencyListBuild)->Unit(benchmark::kMillisecond);

}  // namespace

// The same build, ten times the nodes.
TUMBO_RATIO(djikstra_build_100k_over_10k, "BM_DjikstraBuild/100000", "BM_DjikstraBuild/10000", "<=", 15);
// The same list into the graph and into the adjacency list.
TUMBO_RATIO(djikstra_build_over_boost, "BM_DjikstraBuild/100000", "BM_BoostAdjacencyListBuild", "<=", 1.5);
