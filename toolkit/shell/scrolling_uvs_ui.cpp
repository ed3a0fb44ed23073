/*
 * Scrolls an image's texture by writing a time-based offset to its material each frame, and
 * restores the offset saved in Awake when disabled. Without an image all three steps do nothing.
 */
#include "toolkit/shell/scrolling_uvs_ui.hpp"

#include <cmath>

#include "engine/render/material.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Utils::Graphics {

TUMBO_COMPONENT(ScrollingUVsUI, "Oskavel.Utils.Graphics.ScrollingUVsUI");

void ScrollingUVsUI::Describe(engine::Fields<ScrollingUVsUI>& f) {
  f.Add("uvAnimationRate", &ScrollingUVsUI::uvAnimationRate).Add("textureName", &ScrollingUVsUI::textureName);
}

void ScrollingUVsUI::Awake() {
  _renderer = GetComponent<engine::Image>();
  if (engine::Image* image = _renderer.Get()) _offset = image->material()->GetTextureOffset(textureName);
}

void ScrollingUVsUI::LateUpdate() {
  engine::Image* image = _renderer.Get();
  if (image == nullptr) return;
  // The offset comes from the total time, not from a running sum: a rate of 0.5 at 3 seconds gives
  // 1.5, stored as 0.5.
  const float t = engine::Time::time();
  image->material()->SetTextureOffset(
      textureName, {std::fmod(uvAnimationRate.x * t, 1.0f), std::fmod(uvAnimationRate.y * t, 1.0f)});
}

void ScrollingUVsUI::OnDisable() {
  if (engine::Image* image = _renderer.Get()) image->material()->SetTextureOffset(textureName, _offset);
}

}  // namespace Oskavel::Utils::Graphics
