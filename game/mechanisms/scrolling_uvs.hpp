#pragma once
/// `ScrollingUVs`: scrolls a texture offset of one material of the renderer
/// on the same object. After all updates of each frame it adds
/// `speedScale()` × frame time × `speedCoef` to the offset of `textureName`
/// ("_BumpMap" while the renderer is disabled) in the renderer's own
/// material instance number `materialIndex`. The offset grows without
/// bound. Without a renderer, or with an index outside its materials, it
/// does nothing and logs that once.

#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace Oskavel::TumboKruffel {

class ScrollingUVs : public engine::MonoBehaviour {
 public:
  int materialIndex = 0;
  /// Written by belts and knob receivers.
  float speedCoef = 1;
  /// Offset change per second at `speedCoef` 1.
  engine::Vector2 uvAnimationRate{1, 0};
  std::string textureName = "_MainTex";

  [[nodiscard]] virtual engine::Vector2 speedScale() const { return uvAnimationRate; }
  /// Run-time state: the offset written last.
  [[nodiscard]] engine::Vector2 uvOffset() const { return _uvOffset; }

  void Awake() override;
  void LateUpdate() override;

  static void Describe(engine::Fields<ScrollingUVs>& f);

 private:
  engine::Vector2 _uvOffset{0, 0};
  engine::Handle<engine::Renderer> _render;
};

}  // namespace Oskavel::TumboKruffel
