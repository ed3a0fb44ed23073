#pragma once
/// `ScrollingUVsUI`: scrolls the texture of the UI image on its object. Each
/// frame, after all updates, the material's offset of `textureName` becomes
/// the fractional part of `uvAnimationRate` × the scaled game time (keeping
/// the sign, so a negative rate gives offsets in (-1, 0]); disabling puts the
/// offset it found back.

#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/image.hpp"

namespace Oskavel::Utils::Graphics {

class ScrollingUVsUI : public engine::MonoBehaviour {
 public:
  /// Texture widths per second.
  engine::Vector2 uvAnimationRate{1, 0};
  std::string textureName = "_MainTex";
  engine::Handle<engine::Image> _renderer;
  engine::Vector2 _offset{0, 0};

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Describe(engine::Fields<ScrollingUVsUI>& f);
};

}  // namespace Oskavel::Utils::Graphics
