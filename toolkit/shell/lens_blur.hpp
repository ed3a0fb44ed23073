#pragma once
/// `LensBlur`: the settings of the lens-blur effect, on a camera's object: a
/// blur band at the top (`sizeTop`, a share of the screen's height) and the
/// bottom (`sizeBottom`), shaped by the gradient `texture` and scaled by
/// `strength`. The effect is active while the component is enabled, has a
/// gradient, `sizeTop` + `sizeBottom` > 0 and `strength` > 0.
///
/// `LensBlurRenderer`, on the same camera, renders it as the camera's
/// post-processing pass: each frame after all updates, while the effect is
/// active, the camera draws through the content shader
/// "Tumbo/PostProcessing/LensBlur" with "_strength", "_sizeTop",
/// "_GradientTex" and "_sizeBottom" set from the settings; otherwise the
/// camera gets back the pass it had.

#include <memory>

#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

class LensBlur : public engine::MonoBehaviour {
 public:
  float strength = 1;
  std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::whiteTexture();
  float sizeTop = 0.2f;
  float sizeBottom = 0.2f;

  [[nodiscard]] bool IsActive() const;

  static void Describe(engine::Fields<LensBlur>& f);
};

class LensBlurRenderer : public engine::MonoBehaviour {
 public:
  static constexpr const char* kShader = "Tumbo/PostProcessing/LensBlur";

  /// Sets `material`'s properties from `settings`.
  static void Apply(const LensBlur& settings, engine::Material& material);

  void LateUpdate() override;
  void OnDisable() override;

  static void Describe(engine::Fields<LensBlurRenderer>&) {}

 private:
  std::shared_ptr<engine::Material> _material;
  /// The camera's pass before this one took over.
  std::shared_ptr<engine::Material> _previous;
  bool _applied = false;
};
