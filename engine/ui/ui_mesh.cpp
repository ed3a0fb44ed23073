/*
 * Collects textured quads into batches and hands them to the graphics device in the order they
 * were added.
 */
#include "engine/ui/ui_mesh.hpp"

namespace engine {

void UiMesh::AddQuad(const std::shared_ptr<Texture2D>& texture, const Rect& r, const Rect& uv,
                     const Color& color) {
  if (r.width == 0 || r.height == 0) return;
  // Only the last batch is compared, since joining an earlier one would change what covers what:
  // textures A, B, A make three batches.
  if (_batches.empty() || _batches.back().texture != texture) _batches.push_back({texture, {}});
  std::vector<UiVertex>& v = _batches.back().vertices;
  const UiVertex bl{{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, color};
  const UiVertex tl{{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, color};
  const UiVertex tr{{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color};
  const UiVertex br{{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, color};
  // Two triangles that share the diagonal from bl to tr.
  v.insert(v.end(), {bl, tl, tr, bl, tr, br});
}

void UiMesh::Draw(Graphics& graphics, int targetWidth, int targetHeight) const {
  for (const UiDrawBatch& b : _batches)
    graphics.DrawUi(b.vertices, b.texture.get(), targetWidth, targetHeight);
}

}  // namespace engine
