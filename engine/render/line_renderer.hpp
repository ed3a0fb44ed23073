#pragma once
/// `LineRenderer`: a strip through `positions`, `startWidth` wide at the
/// first point and `endWidth` at the last (times `widthMultiplier`, in world
/// units), coloured from `startColor` to `endColor`, turned to face each
/// camera. Positions are world points with `useWorldSpace`, else points in
/// the object's space. With `loop` the last point joins the first. Fewer
/// than two points draw nothing. Without a material it draws unlit with the
/// vertex colours.

#include <memory>
#include <vector>

#include "engine/render/renderer.hpp"

namespace engine {

class LineRenderer : public Renderer {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1;
  float endWidth = 1;
  float widthMultiplier = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};

  static void Describe(Fields<LineRenderer>& f);

  [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
  /// Growing adds points at the origin.
  void SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }
  /// An index outside the points does nothing (reads the origin).
  void SetPosition(int index, Vector3 p);
  [[nodiscard]] Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

  void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;

  /// Builds the camera-facing strip into `mesh` (world space).
  void BuildMesh(const CameraView& view, Mesh& mesh) const;

 private:
  std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
