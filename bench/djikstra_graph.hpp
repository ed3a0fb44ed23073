#pragma once
// The graph the path benchmarks build: every node links to its successor, to
// the node 13 ahead and to a pseudo-random node, by identifier, so most links
// are given before their target exists.

#include <cstdint>
#include <vector>

namespace bench {

struct GraphShape {
  std::vector<int32_t> instanceIDs;
  std::vector<std::vector<int32_t>> links;  // by identifier
};

inline int32_t InstanceIdOf(int32_t node) { return 7 * node + 3; }

inline GraphShape MakeGraph(int32_t count) {
  GraphShape shape;
  uint32_t state = 12345;
  for (int32_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    shape.instanceIDs.push_back(InstanceIdOf(i));
    shape.links.push_back({InstanceIdOf((i + 1) % count), InstanceIdOf((i + 13) % count),
                          InstanceIdOf(static_cast<int32_t>(state % static_cast<uint32_t>(count)))});
  }
  return shape;
}

}  // namespace bench
