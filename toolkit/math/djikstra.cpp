/*
 * Keeps a directed graph that grows node by node and answers fewest-hop queries by breadth-first
 * search. `AddNode` writes each link into `_linkTable`, either resolved to a node number or
 * chained as waiting in the record of its identifier. `CacheDatas` then moves new nodes into
 * `_nodes` and packs the resolved links into `_links`, the array that `ShortestPath` walks.
 * `ClosesetNode` and `UpdateDistance` work on the distances the last query left behind, so run
 * `ShortestPath` before them.
 */
#include "toolkit/math/djikstra.hpp"

#include <algorithm>
#include <bit>
#include <limits>

namespace Oskavel::Utils {
namespace {

// Adding 1 to this value would overflow, so `UpdateDistance` tests for it before computing a
// distance.
constexpr int32_t kUnreached = std::numeric_limits<int32_t>::max();

}  // namespace

// Gives the slot holding `key`, or else the free slot where it belongs. The table must be
// non-empty and have a free slot, or the probe would not end; `Reserve` ensures both.
size_t Djikstra::IdentifierTable::SlotOf(int32_t key) const {
  // Fibonacci hashing: the top bits of the product spread nearby keys.
  const size_t mask = _slots.size() - 1;
  // The inner cast to 32 unsigned bits keeps a negative key from being sign-extended before the
  // multiplication.
  size_t slot = static_cast<size_t>(
      (static_cast<uint64_t>(static_cast<uint32_t>(key)) * 0x9E3779B97F4A7C15ull) >> _shift);
  while (_slots[slot].record.firstCarrier != kFree && _slots[slot].key != key) slot = (slot + 1) & mask;
  return slot;
}

void Djikstra::IdentifierTable::Grow() {
  std::vector<Slot> old = std::move(_slots);
  _slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  // `SlotOf` uses the shift, so it must match the new size before any record is put back: 64 slots
  // give 64 - 6 = 58, leaving 6 bits for an index from 0 to 63.
  _shift = 64 - std::countr_zero(_slots.size());
  for (const Slot& s : old) {
    if (s.record.firstCarrier != kFree) _slots[SlotOf(s.key)] = s;
  }
}

// With 64 slots, 32 identifiers fit; one more gives 33 * 2 = 66 > 64 and doubles the table to 128.
void Djikstra::IdentifierTable::Reserve(size_t more) {
  // Half full at most, so probes stay short.
  while ((_count + more) * 2 > _slots.size()) Grow();
}

Djikstra::Identifier& Djikstra::IdentifierTable::operator[](int32_t key) {
  // Room comes first: growing moves the slots, and `SlotOf` cannot work on an empty table.
  Reserve(1);
  Slot& slot = _slots[SlotOf(key)];
  if (slot.record.firstCarrier == kFree) {
    // The empty record has `firstCarrier` -1 rather than `kFree`, which is what marks the slot as
    // taken, even while only waiting links refer to the identifier.
    slot = {key, {}};
    ++_count;
  }
  return slot.record;
}

Djikstra::Identifier* Djikstra::IdentifierTable::Find(int32_t key) {
  if (_slots.empty()) return nullptr;
  Slot& slot = _slots[SlotOf(key)];
  return slot.record.firstCarrier != kFree ? &slot.record : nullptr;
}

Djikstra::Node::Node(int32_t instanceID, int32_t id, std::vector<int32_t> linkTo)
    : instanceID(instanceID),
      allLink(false),
      distanceValue(-1),
      nodeFromID(0),
      linkTo(std::move(linkTo)),
      id(id) {}

// `CacheDatas` moves nodes between the two lists without changing the sum, so numbering carries on
// across queries.
int32_t Djikstra::NodeCount() const { return static_cast<int32_t>(_nodes.size() + _unCachedNodes.size()); }

// This overwrites `nextWaiting`, so a caller walking a waiting chain must read the next index
// first.
void Djikstra::Resolve(int32_t link, int32_t target) { _linkTable[link] = {target, kResolved}; }

// `k` counts from 0. With cached nodes 0 and 1 and the newer node 2 all carrying the identifier, k
// = 0, 1, 2 give nodes 2, 0, 1, and k = 3 gives -1.
int32_t Djikstra::KthCarrier(const Identifier& identifier, size_t k) const {
  // Equal ends mean a single carrier or none; with none both are -1, which is also the right
  // answer.
  if (identifier.firstCarrier == identifier.lastCarrier) return k == 0 ? identifier.firstCarrier : -1;
  // Nodes added since the last query come first, then the cached ones.
  const auto cached = static_cast<int32_t>(_nodes.size());
  size_t seen = 0;
  for (const bool uncached : {true, false}) {
    for (int32_t c = identifier.firstCarrier; c >= 0; c = _nextCarrier[c]) {
      if ((c >= cached) == uncached && seen++ == k) return c;
    }
  }
  return -1;
}

int32_t Djikstra::AddNode(int32_t instanceID, const std::vector<int32_t>& linkTo) {
  editSinceCached = true;
  // Numbers continue after every node in use, cached or not, so that nodes
  // added after a query never share a number.
  const int32_t trueID = NodeCount();
  const auto offset = static_cast<int32_t>(_linkTable.size());
  for (const int32_t l : linkTo) _linkTable.push_back({l, -1});
  // The end of this node's links is the start of the next node's, so the array keeps one entry
  // more than there are nodes.
  _linkOffset.push_back(static_cast<uint32_t>(_linkTable.size()));
  _unCachedNodes.emplace_back(instanceID, trueID, linkTo);
  _unCachedNodes.back().distanceValue = 0;
  _nextCarrier.push_back(-1);

  // The records of this node's identifier and of its links' identifiers stay
  // in place through the steps below.
  _identifiers.Reserve(1 + linkTo.size());
  Identifier& own = _identifiers[instanceID];

  // Earlier nodes' links waiting for this identifier now lead here.
  for (int32_t w = own.firstWaiting; w >= 0;) {
    const int32_t next = _linkTable[w].nextWaiting;
    Resolve(w, trueID);
    w = next;
  }
  own.firstWaiting = -1;

  // The new node's links to nodes already added: the k-th link to an
  // identifier goes to the k-th node carrying it.
  std::unordered_map<int32_t, size_t> seen;
  // Counts the entries before `i` equal to `linkTo[i]`: links {7, 9, 7} give 0, 0, 1. The map
  // counts by being called, so call this once for each `i`, in ascending order.
  const auto earlier = [&](size_t i) -> size_t {
    // Short lists are scanned, long ones counted in a map.
    if (linkTo.size() > 16) return seen[linkTo[i]]++;
    return static_cast<size_t>(
        std::count(linkTo.begin(), linkTo.begin() + static_cast<std::ptrdiff_t>(i), linkTo[i]));
  };
  for (size_t i = 0; i < linkTo.size(); ++i) {
    Identifier& target = _identifiers[linkTo[i]];
    const auto link = offset + static_cast<int32_t>(i);
    if (const int32_t carrier = KthCarrier(target, earlier(i)); carrier >= 0) {
      Resolve(link, carrier);
      continue;
    }
    // Waiting links resolve all at once, so their order does not matter.
    _linkTable[link].nextWaiting = target.firstWaiting;
    target.firstWaiting = link;
  }

  // The node joins its identifier's carriers only after its own links are handled, so a link to
  // its own identifier does not resolve to itself here.
  if (own.lastCarrier >= 0) {
    _nextCarrier[own.lastCarrier] = trueID;
  } else {
    own.firstCarrier = trueID;
  }
  own.lastCarrier = trueID;
  return trueID;
}

void Djikstra::CacheDatas() {
  editSinceCached = false;
  if (_nodes.empty()) {
    _nodes.swap(_unCachedNodes);
  } else {
    _nodes.reserve(_nodes.size() + _unCachedNodes.size());
    // Appending in order of adding keeps each node at the index equal to its `id`, which the
    // queries rely on.
    for (Node& node : _unCachedNodes) _nodes.push_back(std::move(node));
  }
  // The moved-from nodes must go, or `NodeCount` would count them twice.
  _unCachedNodes = {};

  // The packed links are rebuilt for all nodes, because a newly added node may have resolved links
  // of nodes cached earlier.
  _links.clear();
  _links.reserve(_linkTable.size());
  _linkStart.assign(1, 0);
  _linkStart.reserve(_nodes.size() + 1);
  for (Node& node : _nodes) {
    const uint32_t offset = _linkOffset[node.id];
    for (size_t i = 0; i < node.linkTo.size(); ++i) {
      const Link& link = _linkTable[offset + i];
      if (link.nextWaiting != kResolved) continue;
      node.linkTo[i] = link.value;
      _links.push_back(link.value);
    }
    // Nodes without resolved links get an entry too: counts of 2, 0 and 1 give starts {0, 2, 2,
    // 3}.
    _linkStart.push_back(static_cast<uint32_t>(_links.size()));
  }
}

std::vector<int32_t> Djikstra::ShortestPath(int32_t from, int32_t to) {
  if (editSinceCached) CacheDatas();
  const auto count = static_cast<int32_t>(_nodes.size());
  for (Node& node : _nodes) {
    node.distanceValue = kUnreached;
    node.nodeFromID = -1;
  }
  if (from >= 0 && from < count) {
    _nodes[from].distanceValue = 0;
    _queue.clear();
    _queue.push_back(from);
    // Entries are read by index and stay in the vector, so appending while looping is fine even if
    // it reallocates.
    for (size_t head = 0; head < _queue.size(); ++head) {
      const int32_t n = _queue[head];
      const int32_t d = _nodes[n].distanceValue + 1;
      for (uint32_t k = _linkStart[n], end = _linkStart[n + 1]; k < end; ++k) {
        const int32_t l = _links[k];
        Node& next = _nodes[l];
        // Every hop costs 1, so the first distance found is the smallest and a node is queued
        // once. With links 0->1, 0->2, 1->3 and 2->3, node 3 keeps predecessor 1, and the path
        // from 0 to 3 is {3, 1, 0}.
        if (d >= next.distanceValue) continue;
        next.distanceValue = d;
        next.nodeFromID = n;
        _queue.push_back(l);
      }
    }
  }
  if (to < 0 || to >= count) return {to};
  std::vector<int32_t> path;
  // The start and unreached nodes both have predecessor -1, which ends the walk; an unreached `to`
  // therefore comes back alone.
  for (int32_t n = to; n >= 0; n = _nodes[n].nodeFromID) path.push_back(n);
  return path;
}

// The distances compared are hops from the last query's start, not from `from`. Unreached
// neighbours hold the largest value, so one is returned only when no neighbour was reached.
int32_t Djikstra::ClosesetNode(int32_t from) {
  if (from < 0 || from >= static_cast<int32_t>(_nodes.size())) return -1;
  int32_t best = -1;
  for (uint32_t k = _linkStart[from], end = _linkStart[from + 1]; k < end; ++k) {
    const int32_t l = _links[k];
    if (best < 0 || _nodes[l].distanceValue < _nodes[best].distanceValue) best = l;
  }
  return best;
}

// Does not check that a link joins the two nodes, nor pass the shorter distance on to nodes beyond
// `to`. With `from` at 2, a `to` at 5 becomes 3, while a `to` at 3 is left alone.
bool Djikstra::UpdateDistance(int32_t from, int32_t to) {
  const auto count = static_cast<int32_t>(_nodes.size());
  if (from < 0 || from >= count || to < 0 || to >= count || _nodes[from].distanceValue == kUnreached)
    return false;
  const int32_t d = _nodes[from].distanceValue + 1;
  if (d >= _nodes[to].distanceValue) return false;
  _nodes[to].distanceValue = d;
  _nodes[to].nodeFromID = from;
  return true;
}

void Djikstra::UdpateNodeConnections(Node toUpdate, int32_t instanceID, int32_t trueID,
                                     std::vector<int32_t>& linkTo) {
  if (const auto it = std::find(linkTo.begin(), linkTo.end(), toUpdate.instanceID); it != linkTo.end()) {
    *it = toUpdate.id;
  }
  const int32_t count = NodeCount();
  Identifier* found = _identifiers.Find(instanceID);
  if (found == nullptr || toUpdate.id < 0 || toUpdate.id >= count || trueID < 0 || trueID >= count) return;
  const auto first = static_cast<int32_t>(_linkOffset[toUpdate.id]);
  const auto end = static_cast<int32_t>(_linkOffset[toUpdate.id + 1]);
  // `previous` is the last link kept in the chain, so that removing one closes the gap and other
  // nodes' links go on waiting. For a chain 9, 5, 2 and a node owning links 4 to 6, link 5
  // resolves and 9 then points to 2.
  int32_t previous = -1;
  for (int32_t w = found->firstWaiting; w >= 0;) {
    const int32_t next = _linkTable[w].nextWaiting;
    if (w < first || w >= end) {
      previous = w;
    } else {
      Resolve(w, trueID);
      (previous >= 0 ? _linkTable[previous].nextWaiting : found->firstWaiting) = next;
    }
    w = next;
  }
}

}  // namespace Oskavel::Utils
