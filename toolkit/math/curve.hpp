#pragma once
/// `Curve`: a 3D path of nodes with tangent handles, sampled into a polyline
/// (`preComputedPath`), measured and evaluated by progress along its length.
///
/// `ComputePath` builds the polyline: each segment, from node i to node
/// i + 1, is the cubic Bézier through `position`, `position + controle_n`,
/// the next node's `position + controle_p` and its `position`, sampled at
/// `precision` + 1 evenly spaced t (a `precision` below 1 counts as 1), so an
/// inner node appears twice. Each point keeps its distance to the next point
/// as a share of the total length (0 for the last point), each node its
/// segment's length and share. With fewer than two nodes there is no
/// polyline; with a zero total length every share stays 0.
///
/// Progress runs over [0, 1] (clamped; NaN counts as 0) along the polyline:
/// `EvalLocal(p)` finds the first point whose share ends at or after p and
/// interpolates towards the next one. Evaluation at the end gives the end
/// point, a step with a share of 0 gives its start, a zero-length path its
/// first point, and a path without polyline its only node (or the origin).
/// `ClosestNodeOnCurve` answers on the same scale.
///
/// Edits (`MoveNode`, the handle moves, `SwitchNodeType`) mark the node dirty
/// and leave the polyline as it was: call `ComputePath` after them.
/// `EvalLocal` and `ClosestNodeOnCurve` compute the polyline first when it is
/// empty. They also keep a table of where each point's share starts, built
/// from `preComputedPath` by `ComputePath`, after a scene file or a copy set
/// the fields, and whenever the polyline's size changed; code that rewrites
/// points in place calls `ComputePath` afterwards.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/fields.hpp"

namespace engine {
class Transform;
}

namespace Oskavel::Tools {

class Curve {
 public:
  /// How a node's two handles are tied together.
  enum class NodeDataType {
    Hard = 0,      ///< independent
    Soft = 1,      ///< opposite in direction, lengths independent
    Symmetry = 2,  ///< exact opposites
  };

  struct NodeData {
    std::string name;
    /// In the curve's local space.
    engine::Vector3 position{0, 0, 0};
    /// Handle towards the previous node, relative to `position`.
    engine::Vector3 controle_p{0, 0, 0};
    /// Handle towards the next node, relative to `position`.
    engine::Vector3 controle_n{0, 0, 0};
    NodeDataType type = NodeDataType::Hard;
    /// Length of the segment to the next node (computed).
    float length = 0;
    /// That segment's share of the total length (computed; not cumulative).
    float lengthInProgress = 0;
    /// Set by every edit; nothing reads it at run time.
    bool isDirty = true;
    /// Index in `preComputedPath` of the segment's first point (computed).
    int preComputedPathStart = -1;

    NodeData() = default;
    NodeData(engine::Vector3 position, engine::Vector3 controle_p, engine::Vector3 controle_n,
             NodeDataType type, std::string name);
    static void Describe(engine::Fields<NodeData>& f);
  };

  struct ComputedPath {
    engine::Vector3 position{0, 0, 0};
    /// Distance to the next point over the total length; 0 for the last.
    float lengthInProgress = 0;

    ComputedPath() = default;
    ComputedPath(engine::Vector3 position, float progress) : position(position), lengthInProgress(progress) {}
    static void Describe(engine::Fields<ComputedPath>& f);
  };

  std::vector<NodeData> path;
  /// Stored; the path is never closed.
  bool loop = false;
  /// Stored; unused.
  bool clamp2dXY = false;
  /// Stored; unused (an editor setting).
  bool autoCompute = true;
  /// Steps per segment.
  int precision = 10;
  std::vector<ComputedPath> preComputedPath;
  /// Total length of the polyline.
  float length = 0;

  static void Describe(engine::Fields<Curve>& f);

  void ComputePath();
  /// Sets the node's type only. An id outside the nodes does nothing here and
  /// in the edits below.
  void SwitchNodeType(int nodeID, NodeDataType newType);
  void MoveNode(int nodeID, engine::Vector3 position);
  /// Sets `controle_p`, then `controle_n` as `MovedControle_s` ties it.
  void MovedControle_Previous(int nodeID, engine::Vector3 position);
  /// Sets `controle_n`, then `controle_p` as `MovedControle_s` ties it.
  void MovedControle_Next(int nodeID, engine::Vector3 position);
  [[nodiscard]] static NodeData MoveNode(NodeData node, engine::Vector3 position);
  [[nodiscard]] static NodeData MovedControle_Previous(NodeData node, engine::Vector3 position);
  [[nodiscard]] static NodeData MovedControle_Next(NodeData node, engine::Vector3 position);
  /// The other handle after `controle_moved` moved: unchanged for `Hard`,
  /// its length along -`controle_moved` for `Soft`, -`controle_moved` for
  /// `Symmetry`, zero for any other value.
  [[nodiscard]] static engine::Vector3 MovedControle_s(engine::Vector3 controle_moved,
                                                       engine::Vector3 controle_not_moved,
                                                       NodeDataType nodeType);

  /// `length`.
  [[nodiscard]] float PathLength() const { return length; }
  /// Progress of the polyline point nearest to `worldPosition` with the curve
  /// placed by the anchor (the first of equally near points); 0 without
  /// points.
  [[nodiscard]] float ClosestNodeOnCurve(const engine::Transform& anchor, engine::Vector3 position);
  [[nodiscard]] float ClosestNodeOnCurve(engine::Vector3 curveAnchorPosition,
                                         engine::Quaternion curveAnchorOrientation,
                                         engine::Vector3 worldPosition);
  [[nodiscard]] engine::Vector3 EvalLocal(float progress);
  /// curveAnchorPosition + curveAnchorOrientation × EvalLocal(progress).
  [[nodiscard]] engine::Vector3 EvalWorld(engine::Vector3 curveAnchorPosition,
                                          engine::Quaternion curveAnchorOrientation, float progress);
  [[nodiscard]] engine::Vector3 EvalWorld(const engine::Transform& anchor, float progress);

  /// Drops the share table; the next evaluation rebuilds it.
  void ForgetProgressTable() { _progressEnd.clear(); }

 private:
  /// Computes the polyline when it is empty and the share table when it does
  /// not match the polyline.
  void Prepare();
  void BuildProgressTable();
  /// `_progressEnd[k]`: the sum of the shares of points 0..k.
  std::vector<float> _progressEnd;
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::Curve::NodeDataType> {
  using T = Oskavel::Tools::Curve::NodeDataType;
  static constexpr std::pair<T, const char*> values[] = {
      {T::Hard, "Hard"}, {T::Soft, "Soft"}, {T::Symmetry, "Symmetry"}};
};

/// Loading and copying set `preComputedPath` directly, so both drop the share
/// table built from the one before.
template <>
struct engine::FieldCodec<Oskavel::Tools::Curve> {
  static void Load(Oskavel::Tools::Curve& v, const Json& j, LoadContext& ctx) {
    detail::LoadRecord(&v, RecordFields<Oskavel::Tools::Curve>(), j, ctx);
    v.ForgetProgressTable();
  }
  static void Copy(Oskavel::Tools::Curve& d, const Oskavel::Tools::Curve& s, CopyContext& ctx) {
    detail::CopyRecord(&d, &s, RecordFields<Oskavel::Tools::Curve>(), ctx);
    d.ForgetProgressTable();
  }
};
