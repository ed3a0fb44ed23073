/*
 * Reads the offset back from the material in each frame and adds to it, so a change made elsewhere
 * is carried on and `_uvOffset` is just a record of the last write. `speedScale()` is virtual, so
 * a subclass can supply another rate and keep the checks and the write.
 */
#include "game/mechanisms/scrolling_uvs.hpp"

#include "engine/scene/component_type.hpp"
#include "engine/scene/references.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(ScrollingUVs, "Oskavel.TumboKruffel.ScrollingUVs");

void ScrollingUVs::Describe(engine::Fields<ScrollingUVs>& f) {
  f.Add("materialIndex", &ScrollingUVs::materialIndex)
      .Add("speedCoef", &ScrollingUVs::speedCoef)
      .Add("uvAnimationRate", &ScrollingUVs::uvAnimationRate)
      .Add("textureName", &ScrollingUVs::textureName);
}

void ScrollingUVs::Awake() { _render = GetComponent<engine::Renderer>(); }

void ScrollingUVs::LateUpdate() {
  engine::Renderer* render = engine::Require(*this, _render, "_render");
  if (render == nullptr) return;
  // The conditional yields a temporary string, which the const reference keeps alive until the
  // method returns.
  const std::string& property = render->enabled() ? textureName : std::string("_BumpMap");
  const auto& materials = render->materials();
  // The sign is tested before the cast to `size_t`, which would turn -1 into a huge index. With
  // two materials, 0 and 1 pass.
  if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size())) {
    engine::detail::ReportOnce(*this, "materialIndex",
                               "materialIndex " + std::to_string(materialIndex) +
                                   " is outside the renderer's " + std::to_string(materials.size()) +
                                   " materials");
    return;
  }
  engine::Material& material = *materials[static_cast<size_t>(materialIndex)];
  // A rate of (1, 0) with `speedCoef` 2 and a frame of 0.02 s adds (0.04, 0).
  _uvOffset = material.GetTextureOffset(property) + speedScale() * engine::Time::deltaTime() * speedCoef;
  material.SetTextureOffset(property, _uvOffset);
}

}  // namespace Oskavel::TumboKruffel
