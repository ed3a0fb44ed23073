#pragma once
/// `Image`: a UI element that shows a sprite stretched over its rectangle,
/// or plain `color` without one. `RawImage`: the same for a whole texture,
/// showing the area `uvRect` of it.

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

class Image : public Graphic {
 public:
  Sprite sprite;
  static void Describe(Fields<Image>& f);
  [[nodiscard]] std::shared_ptr<Texture2D> mainTexture() const { return sprite.texture; }
  void Populate(UiMesh& mesh) override;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};
  static void Describe(Fields<RawImage>& f);
  [[nodiscard]] std::shared_ptr<Texture2D> mainTexture() const { return texture; }
  void Populate(UiMesh& mesh) override;
};

}  // namespace engine
