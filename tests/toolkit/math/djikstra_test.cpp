#include "toolkit/math/djikstra.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace Oskavel::Utils {
namespace {

using Path = std::vector<int32_t>;

struct NodeSpec {
  int32_t instanceID;
  std::vector<int32_t> links;
};

/// Adds the nodes in the given order and returns each identifier's number.
std::vector<int32_t> Build(Djikstra& graph, const std::vector<NodeSpec>& nodes,
                           const std::vector<size_t>& order) {
  std::vector<int32_t> numbers(nodes.size(), -1);
  for (const size_t i : order) numbers[i] = graph.AddNode(nodes[i].instanceID, nodes[i].links);
  return numbers;
}

TEST(Djikstra, FindsFewestHopPathsWhicheverNodeIsAddedFirst) {
  struct Case {
    std::vector<NodeSpec> nodes;   // A, B, C by identifiers 100, 200, 300
    std::vector<size_t> expected;  // path from C back to A, as indexes into nodes
  };
  const Case cases[] = {
      {{{100, {200, 300}}, {200, {300}}, {300, {}}}, {2, 0}},
      {{{100, {200}}, {200, {300}}, {300, {}}}, {2, 1, 0}},
      {{{100, {200}}, {200, {}}, {300, {}}}, {2}},
  };
  for (const Case& c : cases) {
    std::vector<size_t> order{0, 1, 2};
    do {
      Djikstra graph;
      const std::vector<int32_t> n = Build(graph, c.nodes, order);
      Path expected;
      for (const size_t i : c.expected) expected.push_back(n[i]);
      EXPECT_EQ(graph.ShortestPath(n[0], n[2]), expected) << "order " << order[0] << order[1] << order[2];
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(Djikstra, EqualPathsTakeTheFirstFoundInLinkOrder) {
  for (const bool bFirst : {true, false}) {
    Djikstra graph;
    const int32_t a = graph.AddNode(1, bFirst ? std::vector<int32_t>{2, 3} : std::vector<int32_t>{3, 2});
    const int32_t b = graph.AddNode(2, {4});
    const int32_t c = graph.AddNode(3, {4});
    const int32_t d = graph.AddNode(4, {});
    EXPECT_EQ(graph.ShortestPath(a, d), (Path{d, bFirst ? b : c, a}));
    // Both neighbours are one hop away: the first link wins.
    EXPECT_EQ(graph.ClosesetNode(a), bFirst ? b : c);
    EXPECT_EQ(graph.ClosesetNode(b), d);
  }
}

TEST(Djikstra, LinksThatNeverResolveAreIgnored) {
  Djikstra graph;
  // -7 and 2 are identifiers no node carries; 2 is also the number of c, which
  // must not be taken for one. 10 links to itself.
  const int32_t a = graph.AddNode(10, {-7, 2, 10, 20});
  const int32_t b = graph.AddNode(20, {});
  const int32_t c = graph.AddNode(30, {});
  EXPECT_EQ(b, 1);
  EXPECT_EQ(graph.ShortestPath(a, b), (Path{b, a}));
  EXPECT_EQ(graph.ShortestPath(a, c), (Path{c}));
  EXPECT_EQ(graph.ClosesetNode(a), b);
  EXPECT_EQ(graph.ClosesetNode(c), -1);
}

TEST(Djikstra, EndsOutsideTheGraphAnswerTheEndAlone) {
  Djikstra graph;
  const int32_t a = graph.AddNode(1, {2});
  graph.AddNode(2, {});
  EXPECT_EQ(graph.ShortestPath(a, 5), (Path{5}));
  EXPECT_EQ(graph.ShortestPath(a, -3), (Path{-3}));
  EXPECT_EQ(graph.ShortestPath(-1, a), (Path{a}));
  EXPECT_EQ(graph.ShortestPath(9, 1), (Path{1}));
  EXPECT_EQ(graph.ClosesetNode(9), -1);
  EXPECT_FALSE(graph.UpdateDistance(9, 0));
  // After a query from outside, nothing is reached, and relaxing from an
  // unreached node does nothing.
  EXPECT_FALSE(graph.UpdateDistance(0, 1));
  Djikstra empty;
  EXPECT_EQ(empty.ShortestPath(0, 0), (Path{0}));
}

TEST(Djikstra, NodesAddedAfterAQueryGetNewNumbersAndLinkBothWays) {
  Djikstra graph;
  const int32_t a = graph.AddNode(10, {20, 40});
  const int32_t b = graph.AddNode(20, {});
  EXPECT_EQ(graph.ShortestPath(a, b), (Path{b, a}));
  const int32_t c = graph.AddNode(30, {10});
  const int32_t d = graph.AddNode(40, {30});
  EXPECT_EQ(c, 2);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(graph.ShortestPath(c, d), (Path{d, a, c}));
  EXPECT_EQ(graph.ShortestPath(d, b), (Path{b, a, c, d}));
}

TEST(Djikstra, RepeatedIdentifiersResolveToTheirCarriersInTurn) {
  Djikstra graph;
  const int32_t first = graph.AddNode(5, {});
  const int32_t second = graph.AddNode(5, {});
  const int32_t hub = graph.AddNode(1, {5, 5, 5});
  EXPECT_EQ(graph.ShortestPath(hub, first), (Path{first, hub}));
  EXPECT_EQ(graph.ShortestPath(hub, second), (Path{second, hub}));
  // A later carrier takes the link still waiting.
  const int32_t third = graph.AddNode(5, {});
  EXPECT_EQ(graph.ShortestPath(hub, third), (Path{third, hub}));
}

TEST(Djikstra, ConnectionStepResolvesOnlyTheUpdatedNodesWaitingLinks) {
  // a and c both wait for identifier 30; the step is applied to one of them,
  // as if a node carrying 30 had been added as b.
  for (const bool updateA : {true, false}) {
    Djikstra graph;
    const int32_t a = graph.AddNode(10, {30});
    const int32_t b = graph.AddNode(20, {});
    const int32_t c = graph.AddNode(40, {30});
    const int32_t updated = updateA ? a : c;
    const int32_t other = updateA ? c : a;
    std::vector<int32_t> links{5, updateA ? 10 : 40, 10, 40};
    graph.UdpateNodeConnections(Djikstra::Node(updateA ? 10 : 40, updated, {}), 30, b, links);
    EXPECT_EQ(links, (Path{5, updated, 10, 40})) << "updateA " << updateA;
    EXPECT_EQ(graph.ShortestPath(updated, b), (Path{b, updated}));
    EXPECT_EQ(graph.ShortestPath(other, b), (Path{b}));
    // The other link still waits; the resolved one no longer does.
    const int32_t d = graph.AddNode(30, {});
    EXPECT_EQ(graph.ShortestPath(other, d), (Path{d, other}));
    EXPECT_EQ(graph.ShortestPath(updated, d), (Path{d}));
  }
}

TEST(Djikstra, LongPathsAndWideFansAreExact) {
  Djikstra graph;
  constexpr int32_t kCount = 2000;
  // A chain 0 -> 1 -> ... with a shortcut from every tenth node ten ahead,
  // links given before their targets exist.
  for (int32_t i = 0; i < kCount; ++i) {
    std::vector<int32_t> links{1000 + i + 1};
    if (i % 10 == 0) links.push_back(1000 + i + 10);
    graph.AddNode(1000 + i, links);
  }
  const Path path = graph.ShortestPath(0, kCount - 1);
  // 199 shortcuts to 1990, then nine single steps.
  ASSERT_EQ(path.size(), 199u + 9u + 1u);
  EXPECT_EQ(path.front(), kCount - 1);
  EXPECT_EQ(path.back(), 0);
}

}  // namespace
}  // namespace Oskavel::Utils
