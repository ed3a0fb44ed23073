#pragma once
/// `UiMesh`: UI geometry for one frame in screen pixels, in drawing order.
/// Consecutive quads with the same texture join one batch, so one batch is
/// one draw call.

#include <memory>
#include <vector>

#include "engine/render/graphics.hpp"
#include "engine/render/rect.hpp"
#include "engine/render/texture.hpp"

namespace engine {

struct UiDrawBatch {
  std::shared_ptr<Texture2D> texture;
  std::vector<UiVertex> vertices;
};

class UiMesh {
 public:
  /// A rectangle with texture area `uv`; a null texture draws plain colour.
  void AddQuad(const std::shared_ptr<Texture2D>& texture, const Rect& rect, const Rect& uv,
               const Color& color);
  void Clear() { _batches.clear(); }
  [[nodiscard]] const std::vector<UiDrawBatch>& batches() const { return _batches; }
  /// Draws every batch over the target.
  void Draw(Graphics& graphics, int targetWidth, int targetHeight) const;

 private:
  std::vector<UiDrawBatch> _batches;
};

}  // namespace engine
