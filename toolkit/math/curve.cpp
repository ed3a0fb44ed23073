/*
 * Samples a chain of Bézier nodes into a measured polyline and answers progress queries against
 * it. `ComputePath` fills `preComputedPath` and ends in `BuildProgressTable`, which sums the
 * shares of the points into `_progressEnd`. `EvalLocal` searches that table, and
 * `ClosestNodeOnCurve` scans the points and then reads it; both call `Prepare` first, so a query
 * can change the curve's computed fields. The `EvalWorld` overloads only place the local result at
 * an anchor.
 */
#include "toolkit/math/curve.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.hpp"
#include "toolkit/math/tween.hpp"

namespace Oskavel::Tools {

Curve::NodeData::NodeData(engine::Vector3 position, engine::Vector3 controle_p, engine::Vector3 controle_n,
                          NodeDataType type, std::string name)
    : name(std::move(name)), position(position), controle_p(controle_p), controle_n(controle_n), type(type) {}

void Curve::NodeData::Describe(engine::Fields<NodeData>& f) {
  f.Add("name", &NodeData::name)
      .Add("position", &NodeData::position)
      .Add("controle_p", &NodeData::controle_p)
      .Add("controle_n", &NodeData::controle_n)
      .Add("type", &NodeData::type)
      .Add("length", &NodeData::length)
      .Add("lengthInProgress", &NodeData::lengthInProgress)
      .Add("isDirty", &NodeData::isDirty)
      .Add("preComputedPathStart", &NodeData::preComputedPathStart);
}

void Curve::ComputedPath::Describe(engine::Fields<ComputedPath>& f) {
  f.Add("position", &ComputedPath::position).Add("lengthInProgress", &ComputedPath::lengthInProgress);
}

// The computed `preComputedPath` and `length` are listed too, so a loaded or copied curve can
// bring its polyline along. `_progressEnd` is not listed and has to be rebuilt from the points.
void Curve::Describe(engine::Fields<Curve>& f) {
  f.Add("path", &Curve::path)
      .Add("loop", &Curve::loop)
      .Add("clamp2dXY", &Curve::clamp2dXY)
      .Add("autoCompute", &Curve::autoCompute)
      .Add("precision", &Curve::precision)
      .Add("preComputedPath", &Curve::preComputedPath)
      .Add("length", &Curve::length);
}

void Curve::ComputePath() {
  std::vector<ComputedPath> points;
  length = 0;
  // One step at least: a step count of 0 would sample each segment at 0 / 0.
  const int steps = std::max(precision, 1);
  const size_t segments = path.size() < 2 ? 0 : path.size() - 1;
  points.reserve(segments * static_cast<size_t>(steps + 1));
  for (size_t i = 0; i < segments; ++i) {
    NodeData& from = path[i];
    const NodeData& to = path[i + 1];
    from.length = 0;
    // With three nodes and a `precision` of 10 there are 2 * 11 = 22 points, and the second
    // segment starts at index 11.
    from.preComputedPathStart = static_cast<int>(points.size());
    for (int j = 0; j <= steps; ++j) {
      const engine::Vector3 point =
          Utils::Tween::Bezier_Quadratic(from.position, to.position, from.position + from.controle_n,
                                         to.position + to.controle_p, static_cast<float>(j) / steps);
      // A distance is known only once the next point exists, so it is written back to the point
      // before. At `j` == 0 that point ends the previous segment, so the distance counts for
      // `path[i - 1]`; `points` is empty only at the very first sample, so `i` is at least 1
      // there.
      if (!points.empty()) {
        const float d = engine::Distance(points.back().position, point);
        // A raw distance for now; the division by `length` after the loop turns it into a share.
        points.back().lengthInProgress = d;
        (j == 0 ? path[i - 1] : from).length += d;
      }
      points.emplace_back(point, 0.0f);
    }
    length += from.length;
  }
  // A zero total length leaves every share at 0 rather than 0 / 0.
  const bool measured = length > 0;
  // Runs after the loop because the shares need the final total. The last node starts no segment,
  // so its computed fields are left as they were.
  for (size_t i = 0; i < segments; ++i) path[i].lengthInProgress = measured ? path[i].length / length : 0.0f;
  if (measured) {
    for (ComputedPath& p : points) p.lengthInProgress /= length;
  }
  preComputedPath = std::move(points);
  BuildProgressTable();
}

// A running sum: shares 0.25, 0.75, 0 give ends 0.25, 1, 1. The ends never decrease for shares
// made by `ComputePath`, which the binary search in `EvalLocal` relies on.
void Curve::BuildProgressTable() {
  _progressEnd.resize(preComputedPath.size());
  float end = 0;
  for (size_t k = 0; k < preComputedPath.size(); ++k) {
    end += preComputedPath[k].lengthInProgress;
    _progressEnd[k] = end;
  }
}

// The path comes first because the table is built from it. `ForgetProgressTable` works through the
// size test: a cleared table no longer matches a filled polyline.
void Curve::Prepare() {
  if (preComputedPath.empty()) ComputePath();
  if (_progressEnd.size() != preComputedPath.size()) BuildProgressTable();
}

namespace {
bool Valid(const std::vector<Curve::NodeData>& path, int nodeID) {
  return nodeID >= 0 && static_cast<size_t>(nodeID) < path.size();
}
}  // namespace

void Curve::SwitchNodeType(int nodeID, NodeDataType newType) {
  if (Valid(path, nodeID)) path[static_cast<size_t>(nodeID)].type = newType;
}

void Curve::MoveNode(int nodeID, engine::Vector3 position) {
  if (Valid(path, nodeID))
    path[static_cast<size_t>(nodeID)] = MoveNode(path[static_cast<size_t>(nodeID)], position);
}

void Curve::MovedControle_Previous(int nodeID, engine::Vector3 position) {
  if (Valid(path, nodeID)) {
    path[static_cast<size_t>(nodeID)] = MovedControle_Previous(path[static_cast<size_t>(nodeID)], position);
  }
}

void Curve::MovedControle_Next(int nodeID, engine::Vector3 position) {
  if (Valid(path, nodeID)) {
    path[static_cast<size_t>(nodeID)] = MovedControle_Next(path[static_cast<size_t>(nodeID)], position);
  }
}

// Works on a copy, so the caller's node changes only if the result is stored, as the overload
// taking an id does. The handles are offsets from `position` and travel with the node unchanged.
Curve::NodeData Curve::MoveNode(NodeData node, engine::Vector3 position) {
  node.position = position;
  node.isDirty = true;
  return node;
}

// `position` is the new handle itself, an offset from the node and not a point in the curve's
// space.
Curve::NodeData Curve::MovedControle_Previous(NodeData node, engine::Vector3 position) {
  node.controle_p = position;
  node.controle_n = MovedControle_s(position, node.controle_n, node.type);
  node.isDirty = true;
  return node;
}

Curve::NodeData Curve::MovedControle_Next(NodeData node, engine::Vector3 position) {
  node.controle_n = position;
  node.controle_p = MovedControle_s(position, node.controle_p, node.type);
  node.isDirty = true;
  return node;
}

engine::Vector3 Curve::MovedControle_s(engine::Vector3 controle_moved, engine::Vector3 controle_not_moved,
                                       NodeDataType nodeType) {
  switch (nodeType) {
    case NodeDataType::Hard:
      return controle_not_moved;
    case NodeDataType::Soft:
      // With the moved handle at (3, 0, 0) and the other at (0, 2, 0), the other becomes (-2, 0,
      // 0): turned to the opposite side, its length of 2 kept. `Symmetry` would give (-3, 0, 0).
      return -engine::Normalized(controle_moved) * engine::Magnitude(controle_not_moved);
    case NodeDataType::Symmetry:
      return -controle_moved;
  }
  return engine::Vectors::zero;
}

engine::Vector3 Curve::EvalLocal(float progress) {
  Prepare();
  float p = engine::Clamp01(progress);
  // NaN compares false with everything, so it would slip past the end test below and give the
  // search no valid order.
  if (std::isnan(p)) p = 0;
  const size_t n = preComputedPath.size();
  if (n == 0) return path.empty() ? engine::Vectors::zero : path.front().position;
  // Written as a negated test so that a NaN sum is caught as well as a zero one.
  if (!(_progressEnd.back() > 0)) return preComputedPath.front().position;
  if (p >= 1) return preComputedPath.back().position;
  // The first point whose share ends at or after p.
  const size_t k = static_cast<size_t>(std::lower_bound(_progressEnd.begin(), _progressEnd.end(), p) -
                                       _progressEnd.begin());
  // Float error can leave p above the accumulated shares: that is the end.
  if (k + 1 >= n) return preComputedPath.back().position;
  const ComputedPath& point = preComputedPath[k];
  // Guards the division below. A zero share repeats the end before it, so the search stops on one
  // only at the very start, with `p` at 0 and the first points coinciding.
  if (!(point.lengthInProgress > 0)) return point.position;
  const float start = k == 0 ? 0.0f : _progressEnd[k - 1];
  // With ends 0.25, 1, 1 and `p` = 0.5, `k` is 1 and `start` 0.25, so the result lies (0.5 - 0.25)
  // / 0.75, a third of the way, from point 1 to point 2.
  return engine::Lerp(point.position, preComputedPath[k + 1].position, (p - start) / point.lengthInProgress);
}

engine::Vector3 Curve::EvalWorld(engine::Vector3 curveAnchorPosition,
                                 engine::Quaternion curveAnchorOrientation, float progress) {
  return curveAnchorPosition + curveAnchorOrientation * EvalLocal(progress);
}

// Only position and rotation are taken from the anchor, so its scale has no effect on the curve.
engine::Vector3 Curve::EvalWorld(const engine::Transform& anchor, float progress) {
  return EvalWorld(anchor.position(), anchor.rotation(), progress);
}

// The answer is snapped to a sampled point, not interpolated between two, so its resolution
// depends on `precision`.
float Curve::ClosestNodeOnCurve(engine::Vector3 curveAnchorPosition,
                                engine::Quaternion curveAnchorOrientation, engine::Vector3 worldPosition) {
  Prepare();
  float best = 3.4028235e38f;
  size_t index = 0;
  bool found = false;
  for (size_t k = 0; k < preComputedPath.size(); ++k) {
    const engine::Vector3 d =
        curveAnchorPosition + curveAnchorOrientation * preComputedPath[k].position - worldPosition;
    // Squared distances order the points as the distances would, without a square root.
    const float d2 = glm::dot(d, d);
    if (d2 < best) {
      best = d2;
      index = k;
      found = true;
    }
  }
  // A point starts where the share of the one before it ends: with ends 0.25, 1, 1, index 1 gives
  // 0.25 and index 2 gives 1. Index 0 has no predecessor and gives 0.
  return found && index > 0 ? _progressEnd[index - 1] : 0.0f;
}

float Curve::ClosestNodeOnCurve(const engine::Transform& anchor, engine::Vector3 position) {
  return ClosestNodeOnCurve(anchor.position(), anchor.rotation(), position);
}

}  // namespace Oskavel::Tools
