#pragma once
/// `Sprite`: an area of a texture drawn by sprite renderers and UI images.
/// In scene files: {"texture": "textures/Name", "rect": {...}, "pivot": [0.5, 0.5],
/// "pixelsPerUnit": 100}; an empty rect means the whole texture.

#include <memory>

#include "engine/render/rect.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/texture.hpp"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture2D> texture;
  /// Pixels of the texture, from its bottom left.
  Rect rect;
  /// Normalised point of the sprite that sits on the object's position.
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  static void Describe(Fields<Sprite>& f) {
    f.Add("texture", &Sprite::texture)
        .Add("rect", &Sprite::rect)
        .Add("pivot", &Sprite::pivot)
        .Add("pixelsPerUnit", &Sprite::pixelsPerUnit);
  }

  [[nodiscard]] bool valid() const { return texture != nullptr; }
  /// The sprite's area in pixels (the whole texture when `rect` is empty).
  [[nodiscard]] Rect pixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    return texture != nullptr
               ? Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}
               : Rect{};
  }
  /// The sprite's area in texture coordinates.
  [[nodiscard]] Rect uvRect() const {
    const Rect r = pixelRect();
    if (texture == nullptr || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
  }
};

}  // namespace engine
