#include "toolkit/math/djikstra.hpp"

#include <algorithm>
#include <limits>

namespace Oskavel::Utils {
namespace {

constexpr int32_t kUnreached = std::numeric_limits<int32_t>::max();

}  // namespace

Djikstra::Node::Node(int32_t instanceID, int32_t id, std::vector<int32_t> linkTo)
    : instanceID(instanceID), allLink(false), distanceValue(-1), nodeFromID(0), linkTo(std::move(linkTo)), id(id) {}

int32_t Djikstra::NodeCount() const { return static_cast<int32_t>(_nodes.size() + _unCachedNodes.size()); }

Djikstra::Node& Djikstra::NodeAt(int32_t id) {
  const auto cached = static_cast<int32_t>(_nodes.size());
  return id < cached ? _nodes[id] : _unCachedNodes[id - cached];
}

void Djikstra::Resolve(LinkRef link, int32_t target) {
  NodeAt(link.node).linkTo[link.index] = target;
  _linkResolved[_linkOffset[link.node] + link.index] = 1;
}

int32_t Djikstra::AddNode(int32_t instanceID, const std::vector<int32_t>& linkTo) {
  editSinceCached = true;
  // Numbers continue after every node in use, cached or not, so that nodes
  // added after a query never share a number.
  const int32_t trueID = NodeCount();
  const auto cached = static_cast<int32_t>(_nodes.size());
  const uint32_t offset = _linkOffset.back();
  _linkResolved.resize(offset + linkTo.size(), 0);
  _linkOffset.push_back(static_cast<uint32_t>(_linkResolved.size()));
  _unCachedNodes.emplace_back(instanceID, trueID, linkTo);
  Node& node = _unCachedNodes.back();
  node.distanceValue = 0;

  // The new node's links to nodes already added. Existing nodes are visited
  // uncached first, so the k-th link to an identifier goes to the k-th node
  // carrying it in that order.
  std::unordered_map<int32_t, size_t> seen;
  // How many earlier links of the new node name the same identifier; short
  // lists are scanned, long ones counted in a map.
  const auto earlier = [&](size_t i) -> size_t {
    if (linkTo.size() > 16) return seen[linkTo[i]]++;
    return static_cast<size_t>(std::count(linkTo.begin(), linkTo.begin() + static_cast<std::ptrdiff_t>(i), linkTo[i]));
  };
  for (size_t i = 0; i < node.linkTo.size(); ++i) {
    const int32_t target = node.linkTo[i];
    const auto carriers = _byInstance.find(target);
    const size_t k = earlier(i);
    if (carriers != _byInstance.end() && k < carriers->second.size()) {
      const std::vector<int32_t>& ids = carriers->second;
      const auto firstUncached = static_cast<size_t>(std::lower_bound(ids.begin(), ids.end(), cached) - ids.begin());
      const size_t uncachedCount = ids.size() - firstUncached;
      Resolve({trueID, static_cast<int32_t>(i)}, k < uncachedCount ? ids[firstUncached + k] : ids[k - uncachedCount]);
    } else {
      _pending[target].push_back({trueID, static_cast<int32_t>(i)});
    }
  }

  // Earlier nodes' links waiting for this identifier.
  if (const auto waiting = _pending.find(instanceID); waiting != _pending.end()) {
    std::vector<LinkRef> links = std::move(waiting->second);
    _pending.erase(waiting);
    for (const LinkRef link : links) {
      if (link.node != trueID) {
        Resolve(link, trueID);
      } else {
        _pending[instanceID].push_back(link);  // a link to itself: no earlier node carries it
      }
    }
  }
  _byInstance[instanceID].push_back(trueID);
  return trueID;
}

void Djikstra::CacheDatas() {
  editSinceCached = false;
  _nodes.reserve(_nodes.size() + _unCachedNodes.size());
  for (Node& node : _unCachedNodes) _nodes.push_back(std::move(node));
  _unCachedNodes = {};

  _links.clear();
  _linkStart.assign(1, 0);
  _linkStart.reserve(_nodes.size() + 1);
  for (const Node& node : _nodes) {
    const uint32_t offset = _linkOffset[node.id];
    for (size_t i = 0; i < node.linkTo.size(); ++i) {
      if (_linkResolved[offset + i]) _links.push_back(node.linkTo[i]);
    }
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
    for (size_t head = 0; head < _queue.size(); ++head) {
      const int32_t n = _queue[head];
      const int32_t d = _nodes[n].distanceValue + 1;
      for (uint32_t k = _linkStart[n], end = _linkStart[n + 1]; k < end; ++k) {
        const int32_t l = _links[k];
        Node& next = _nodes[l];
        if (d >= next.distanceValue) continue;
        next.distanceValue = d;
        next.nodeFromID = n;
        _queue.push_back(l);
      }
    }
  }
  if (to < 0 || to >= count) return {to};
  std::vector<int32_t> path;
  for (int32_t n = to; n >= 0; n = _nodes[n].nodeFromID) path.push_back(n);
  return path;
}

int32_t Djikstra::ClosesetNode(int32_t from) {
  if (from < 0 || from >= static_cast<int32_t>(_nodes.size())) return -1;
  int32_t best = -1;
  for (uint32_t k = _linkStart[from], end = _linkStart[from + 1]; k < end; ++k) {
    const int32_t l = _links[k];
    if (best < 0 || _nodes[l].distanceValue < _nodes[best].distanceValue) best = l;
  }
  return best;
}

bool Djikstra::UpdateDistance(int32_t from, int32_t to) {
  const auto count = static_cast<int32_t>(_nodes.size());
  if (from < 0 || from >= count || to < 0 || to >= count || _nodes[from].distanceValue == kUnreached) return false;
  const int32_t d = _nodes[from].distanceValue + 1;
  if (d >= _nodes[to].distanceValue) return false;
  _nodes[to].distanceValue = d;
  _nodes[to].nodeFromID = from;
  return true;
}

void Djikstra::UdpateNodeConnections(Node toUpdate, int32_t instanceID, int32_t trueID, std::vector<int32_t>& linkTo) {
  if (const auto it = std::find(linkTo.begin(), linkTo.end(), toUpdate.instanceID); it != linkTo.end()) {
    *it = toUpdate.id;
  }
  const auto waiting = _pending.find(instanceID);
  const int32_t count = NodeCount();
  if (waiting == _pending.end() || toUpdate.id < 0 || toUpdate.id >= count || trueID < 0 || trueID >= count) return;
  std::erase_if(waiting->second, [&](const LinkRef link) {
    if (link.node != toUpdate.id) return false;
    Resolve(link, trueID);
    return true;
  });
  if (waiting->second.empty()) _pending.erase(waiting);
}

}  // namespace Oskavel::Utils
