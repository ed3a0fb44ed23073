// A fewest-hop query on a 100,000-node graph against Boost Graph's
// breadth-first search recording distances and predecessors on the same
// graph, both ending with the path read back.

#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/visitors.hpp>
#include <limits>

#include "djikstra_graph.hpp"
#include "support/ratio.hpp"
#include "toolkit/math/djikstra.hpp"

namespace {

// Times a path query from 0 to kTo on a graph built once outside the timed loop, then the same job
// done by Boost's search. Both sides build from the same MakeGraph list, so they must keep the
// same node count.
constexpr int32_t kNodes = 100000;
constexpr int32_t kTo = kNodes / 2 + 7;

void BM_DjikstraShortestPath(benchmark::State& state) {
  const bench::GraphShape shape = bench::MakeGraph(kNodes);
  Oskavel::Utils::Djikstra graph;
  for (size_t i = 0; i < shape.instanceIDs.size(); ++i) graph.AddNode(shape.instanceIDs[i], shape.links[i]);
  graph.CacheDatas();
  for (auto _ : state) benchmark::DoNotOptimize(graph.ShortestPath(0, kTo));
}
BENCHMARK(BM_DjikstraShortestPath)->Unit(benchmark::kMicrosecond);

void BM_BoostBreadthFirstSearch(benchmark::State& state) {
  using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
  const bench::GraphShape shape = bench::MakeGraph(kNodes);
  Graph g(kNodes);
  for (int32_t i = 0; i < kNodes; ++i) {
    // Undoes InstanceIdOf, which gives 7 * node + 3: identifier 94 is vertex 13.
    for (const int32_t id : shape.links[i]) boost::add_edge(i, (id - 3) / 7, g);
  }
  std::vector<int32_t> distance(kNodes);
  std::vector<int32_t> predecessor(kNodes);
  for (auto _ : state) {
    // Each search needs fresh arrays, so refilling them is part of the timed work.
    std::fill(distance.begin(), distance.end(), std::numeric_limits<int32_t>::max());
    std::fill(predecessor.begin(), predecessor.end(), -1);
    // The recorder sets a vertex's distance to its parent's plus one, so the start must be 0.
    distance[0] = 0;
    boost::breadth_first_search(g, 0,
                                boost::visitor(boost::make_bfs_visitor(std::make_pair(
                                    boost::record_distances(distance.data(), boost::on_tree_edge()),
                                    boost::record_predecessors(predecessor.data(), boost::on_tree_edge())))));
    std::vector<int32_t> path;
    // Walks back from the target; vertex 0 has no tree edge into it, keeps -1 and ends the loop.
    // The path therefore runs from target to start.
    for (int32_t n = kTo; n >= 0; n = predecessor[n]) path.push_back(n);
    benchmark::DoNotOptimize(path);
  }
}
BENCHMARK(BM_BoostBreadthFirstSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

TUMBO_RATIO(djikstra_query_over_boost_bfs, "BM_DjikstraShortestPath", "BM_BoostBreadthFirstSearch",
            "<=", 1.5);
