/*
 * Turns a sprite into one draw item per call. The quad's mesh is cached with the shape it was
 * built from and rebuilt only when that shape differs; colour and texture travel beside the mesh
 * in the item and its property block. The item points at the block held here, so this renderer
 * must stay alive and in place until the item is drawn.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

void SpriteRenderer::Describe(Fields<SpriteRenderer>& f) {
  f.Inherit<Renderer>()
      .Add("sprite", &SpriteRenderer::sprite)
      .Add("color", &SpriteRenderer::color)
      .Add("flipX", &SpriteRenderer::flipX)
      .Add("flipY", &SpriteRenderer::flipY);
}
TUMBO_COMPONENT(engine::SpriteRenderer, "SpriteRenderer");

void SpriteRenderer::CollectDrawItems(const CameraView&, std::vector<DrawItem>& out) {
  if (!sprite.valid() || sprite.pixelsPerUnit <= 0) return;
  const Shape shape{sprite.pixelRect(), sprite.uvRect(), sprite.pivot, sprite.pixelsPerUnit, flipX, flipY};
  if (_mesh == nullptr || !(shape == _shape)) {
    if (_mesh == nullptr) _mesh = std::make_shared<Mesh>();
    const float w = shape.rect.width / shape.pixelsPerUnit;
    const float h = shape.rect.height / shape.pixelsPerUnit;
    const float sx = flipX ? -1.0f : 1.0f;
    const float sy = flipY ? -1.0f : 1.0f;
    // Edges are measured from the pivot: 200 pixels at 100 pixels per unit with pivot.x 0.25 run
    // from -0.5 to 1.5, and flipX turns that into 0.5 to -1.5.
    const float x0 = -shape.pivot.x * w * sx;
    const float x1 = (1 - shape.pivot.x) * w * sx;
    const float y0 = -shape.pivot.y * h * sy;
    const float y1 = (1 - shape.pivot.y) * h * sy;
    const Rect& uv = shape.uv;
    _mesh->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    _mesh->SetUVs({{uv.x, uv.y},
                   {uv.x, uv.y + uv.height},
                   {uv.x + uv.width, uv.y + uv.height},
                   {uv.x + uv.width, uv.y}});
    _mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // Clockwise seen from -z; one mirror turns the winding round.
    if (flipX != flipY) {
      _mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    } else {
      _mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    }
    // Stored once the mesh is filled, so the next call compares with what the mesh holds.
    _shape = shape;
  }
  static const std::shared_ptr<Material> kDefault = [] {
    auto m = std::make_shared<Material>("Sprites/Default");
    m->name = "Sprites-Default";
    return m;
  }();
  GetPropertyBlock(_block);
  if (!_block.HasTexture("_MainTex")) _block.SetTexture("_MainTex", sprite.texture);
  const std::shared_ptr<Material> m = sharedMaterial() != nullptr ? sharedMaterial() : kDefault;
  DrawItem item = BaseItem(_mesh.get(), m.get(), transform().localToWorldMatrix());
  item.block = &_block;
  item.color = color;
  out.push_back(item);
}

}  // namespace engine
