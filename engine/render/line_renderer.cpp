/*
 * Turns a list of points into a ribbon that faces the camera. For each view CollectDrawItems
 * rebuilds one cached mesh through BuildMesh, then appends a single draw item for it. BuildMesh
 * works in world space and replaces vertices, colours and triangles together, because the shape
 * depends on the camera position.
 */
#include "engine/render/line_renderer.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

void LineRenderer::Describe(Fields<LineRenderer>& f) {
  f.Inherit<Renderer>()
      .Add("positions", &LineRenderer::positions)
      .Add("useWorldSpace", &LineRenderer::useWorldSpace)
      .Add("loop", &LineRenderer::loop)
      .Add("startWidth", &LineRenderer::startWidth)
      .Add("endWidth", &LineRenderer::endWidth)
      .Add("widthMultiplier", &LineRenderer::widthMultiplier)
      .Add("startColor", &LineRenderer::startColor)
      .Add("endColor", &LineRenderer::endColor);
}
TUMBO_COMPONENT(engine::LineRenderer, "LineRenderer");

void LineRenderer::SetPosition(int index, Vector3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{0, 0, 0};
}

void LineRenderer::BuildMesh(const CameraView& view, Mesh& mesh) const {
  std::vector<Vector3> points;
  points.reserve(positions.size() + 1);
  for (const Vector3& p : positions) points.push_back(useWorldSpace ? p : transform().TransformPoint(p));
  // The closing point counts as one more step: three looped points give n = 4 and t = 0, 1/3, 2/3,
  // 1, so the end width and colour land back on the first point.
  if (loop && points.size() > 2) points.push_back(points.front());
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<uint32_t> triangles;
  const size_t n = points.size();
  // The n >= 2 test keeps a lone point from dividing by n - 1 = 0; the mesh then receives empty
  // arrays.
  for (size_t i = 0; i < n && n >= 2; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    // Inner points take the direction between both neighbours, which smooths corners; the two ends
    // have only one neighbour to use.
    const Vector3 tangent = Normalized(points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]);
    const Vector3 toCamera = view.orthographic() ? -view.forward() : Normalized(view.position() - points[i]);
    const Vector3 side = Normalized(glm::cross(tangent, toCamera)) *
                         (LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f);
    const Color c = startColor + (endColor - startColor) * t;
    vertices.push_back(points[i] - side);
    vertices.push_back(points[i] + side);
    colors.insert(colors.end(), {c, c});
    if (i == 0) continue;
    // Point i owns vertices 2i and 2i + 1, so a is the first vertex of the previous point: i = 1
    // joins 0, 1 with 2, 3.
    const uint32_t a = static_cast<uint32_t>(2 * i - 2);
    for (const auto& tri :
         {std::array<uint32_t, 3>{a, a + 1, a + 3}, std::array<uint32_t, 3>{a, a + 3, a + 2}}) {
      const Vector3 face =
          glm::cross(vertices[tri[1]] - vertices[tri[0]], vertices[tri[2]] - vertices[tri[0]]);
      // Clockwise towards the camera, so culling keeps the strip.
      const bool front = glm::dot(face, toCamera) >= 0;
      // Each triangle is tested alone; one facing away swaps its last two indices, so (0, 1, 3)
      // becomes (0, 3, 1).
      triangles.insert(triangles.end(), {tri[0], front ? tri[1] : tri[2], front ? tri[2] : tri[1]});
    }
  }
  mesh.SetVertices(std::move(vertices));
  mesh.SetColors(std::move(colors));
  mesh.SetTriangles(std::move(triangles));
}

void LineRenderer::CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) {
  if (positions.size() < 2) return;
  static const std::shared_ptr<Material> kDefault = [] {
    auto m = std::make_shared<Material>("Sprites/Default");
    m->name = "Default-Line";
    return m;
  }();
  // The item points at this one mesh, which the next call overwrites, so a view's items must be
  // drawn before another view's are collected.
  if (_mesh == nullptr) _mesh = std::make_shared<Mesh>();
  BuildMesh(view, *_mesh);
  const std::shared_ptr<Material> m = sharedMaterial() != nullptr ? sharedMaterial() : kDefault;
  // Identity matrix, since BuildMesh has already applied the transform.
  out.push_back(BaseItem(_mesh.get(), m.get(), Matrix4x4{1}));
}

}  // namespace engine
