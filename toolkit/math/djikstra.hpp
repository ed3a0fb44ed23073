#pragma once
/// An unweighted directed graph whose nodes link to each other by outside
/// identifiers (the engine's instance ids of scene objects, for instance),
/// answering fewest-hop path queries.
///
/// Links resolve in both directions whichever node is added first: a link to
/// an identifier becomes the node number of the node carrying it, once that
/// node is added. Links to identifiers never added stay unresolved, keep the
/// identifier in `linkTo`, and are ignored by queries. Nodes may be added
/// after a query; their numbers continue after the ones in use.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Oskavel::Utils {

class Djikstra {
 public:
  struct Node {
    /// The outside identifier of the node.
    int32_t instanceID = 0;
    /// Always false on stored nodes.
    bool allLink = false;
    /// Hops from the last query's start; the largest int32 when unreached.
    int32_t distanceValue = -1;
    /// Predecessor on the best path of the last query, -1 for none.
    int32_t nodeFromID = 0;
    /// Outgoing links: outside identifiers as given; those resolved read as
    /// node numbers from the next `CacheDatas` on.
    std::vector<int32_t> linkTo;
    /// The node number `AddNode` returned.
    int32_t id = 0;

    Node() = default;
    Node(int32_t instanceID, int32_t id, std::vector<int32_t> linkTo);
  };

  /// Adds a node with links given by outside identifiers and returns its node
  /// number (0, 1, 2, ... in order of adding). The k-th link to an identifier
  /// carried by several nodes resolves to the k-th of them (first those added
  /// since the last query, then the others, each in order of adding); links
  /// of earlier nodes waiting for this identifier resolve to this node.
  int32_t AddNode(int32_t instanceID, const std::vector<int32_t>& linkTo);

  /// The fewest-hop path from node `from` to node `to`, listed from `to` back
  /// to `from`; among equal paths, the one found first in link order. An
  /// unreachable `to`, or an end outside the graph, gives [`to`]. Caches the
  /// nodes added since the last query first, and overwrites every node's
  /// `distanceValue` and `nodeFromID`.
  [[nodiscard]] std::vector<int32_t> ShortestPath(int32_t from, int32_t to);

  /// Among the resolved links of node `from`, the first with the smallest
  /// `distanceValue` of the last query; -1 for a node without links or outside
  /// the graph in use by queries.
  [[nodiscard]] int32_t ClosesetNode(int32_t from);

  /// Relaxes the link `from` -> `to`: when `from`'s distance + 1 is below
  /// `to`'s, sets `to`'s distance and predecessor and returns true. False for
  /// nodes outside the graph in use by queries or an unreached `from`.
  bool UpdateDistance(int32_t from, int32_t to);

  /// Moves the nodes added since the last query into the graph in use by
  /// queries.
  void CacheDatas();

  /// One step of adding a node, applied to the stored node `toUpdate.id`: the
  /// first entry of `linkTo` (the new node's links) equal to
  /// `toUpdate.instanceID` becomes `toUpdate.id`, and the stored node's
  /// unresolved links to `instanceID` resolve to `trueID`.
  void UdpateNodeConnections(Node toUpdate, int32_t instanceID, int32_t trueID, std::vector<int32_t>& linkTo);

 private:
  /// The `Link::nextWaiting` of a resolved link; every other link waits in
  /// the chain of its identifier.
  static constexpr int32_t kResolved = -2;
  /// One link of a node: the node number once resolved, else the outside
  /// identifier.
  struct Link {
    int32_t value = 0;
    /// `kResolved`, or the index in `_linkTable` of the next link waiting for
    /// the same identifier (-1 for none).
    int32_t nextWaiting = -1;
  };
  /// What is known of one outside identifier: the nodes carrying it, chained
  /// through `_nextCarrier` in order of adding, and the links waiting for it,
  /// chained through their `Link::nextWaiting`.
  struct Identifier {
    int32_t firstCarrier = -1;
    int32_t lastCarrier = -1;
    int32_t firstWaiting = -1;
  };
  /// Identifiers to their records: open addressing with linear probing over
  /// a power-of-two table, which stays fast once the graph outgrows the cache.
  class IdentifierTable {
   public:
    /// Makes room for `more` new identifiers, so that the next `more` calls
    /// of `operator[]` move no record.
    void Reserve(size_t more);
    /// The identifier's record, made empty when it is new. References last
    /// until a call of `operator[]` that finds the table full.
    Identifier& operator[](int32_t key);
    [[nodiscard]] Identifier* Find(int32_t key);

   private:
    /// A slot is free while its record's `firstCarrier` is `kFree`.
    static constexpr int32_t kFree = -2;
    struct Slot {
      int32_t key = 0;
      Identifier record{.firstCarrier = kFree};
    };
    [[nodiscard]] size_t SlotOf(int32_t key) const;
    void Grow();
    std::vector<Slot> _slots;
    size_t _count = 0;
    int _shift = 64;
  };

  [[nodiscard]] int32_t NodeCount() const;
  [[nodiscard]] int32_t KthCarrier(const Identifier& identifier, size_t k) const;
  void Resolve(int32_t link, int32_t target);

  std::vector<Node> _unCachedNodes;
  std::vector<Node> _nodes;
  bool editSinceCached = false;

  IdentifierTable _identifiers;
  std::vector<int32_t> _nextCarrier;
  /// Every node's links as they resolve, node n's from `_linkOffset[n]` to
  /// `_linkOffset[n + 1]`; `CacheDatas` copies the resolved ones into the
  /// nodes' `linkTo`.
  std::vector<Link> _linkTable;
  std::vector<uint32_t> _linkOffset{0};
  /// The resolved links of the nodes in use by queries, node n's from
  /// `_linkStart[n]` to `_linkStart[n + 1]`, rebuilt by `CacheDatas`.
  std::vector<int32_t> _links;
  std::vector<uint32_t> _linkStart{0};
  std::vector<int32_t> _queue;
};

}  // namespace Oskavel::Utils
