#pragma once
/// `Graphic`: the base of UI elements that draw in their `RectTransform`
/// (`Image`, `RawImage`, `Text`). `color` tints the element. With
/// `raycastTarget`, the element takes pointer hits where it covers the
/// screen, hiding what lies behind it from the pointer (and from the world:
/// `EventSystem::IsPointerOverGameObject`).
///
/// `material()` is the element's own material ("UI/Default", made on first
/// use); its "_MainTex" offset and scale move the element's texture
/// coordinates, and its colour tints the element like `color`.

#include <memory>

#include "engine/render/material.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  static void Describe(Fields<Graphic>& f);

  /// The element's rect transform (added when missing).
  [[nodiscard]] RectTransform& rectTransform();
  [[nodiscard]] std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
  /// True when the element takes a pointer hit at this screen point.
  [[nodiscard]] virtual bool Raycast(Vector2 screenPoint);

  /// Appends the element's geometry in screen pixels.
  virtual void Populate(UiMesh& mesh) = 0;

 protected:
  /// `color` times the material's colour.
  [[nodiscard]] Color tint() const;
  /// `uv` moved by the material's "_MainTex" offset and scale.
  [[nodiscard]] Rect ApplyTextureTransform(const Rect& uv) const;

 private:
  std::shared_ptr<Material> _material;
};

}  // namespace engine
