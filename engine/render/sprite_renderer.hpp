#pragma once
/// `SpriteRenderer`: draws its `sprite` as a flat quad facing -z (towards a
/// camera looking along +z), placed by the object's transform, with the
/// sprite's pivot on the object's position and `pixelsPerUnit` texture
/// pixels per world unit. `color` multiplies the picture and the material's
/// colour; `flipX` and `flipY` mirror it about the pivot. The sprite's
/// texture reaches the material as "_MainTex" unless the property block
/// sets one. Without a material it draws with "Sprites/Default" (unlit,
/// alpha blended, render queue 3000). An empty sprite draws nothing.
///
/// Sprites sort with meshes and lines by the keys graphics.hpp gives; in the
/// default material's transparent queue that puts them after the opaque
/// meshes of their sorting layer and order.

#include <memory>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;

  static void Describe(Fields<SpriteRenderer>& f);

  void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;

 private:
  struct Shape {
    Rect rect;
    Rect uv;
    Vector2 pivot{0, 0};
    float pixelsPerUnit = 0;
    bool flipX = false;
    bool flipY = false;
    friend bool operator==(const Shape&, const Shape&) = default;
  };
  Shape _shape;
  std::shared_ptr<Mesh> _mesh;
  MaterialPropertyBlock _block;
};

}  // namespace engine
