/*
 * Puts a blur pass on the camera of the same object and takes it off again. Each late update reads
 * the settings, builds the material on first need, refreshes its properties and hands it to the
 * camera. The camera's earlier pass is kept aside while the blur is on and returns when the
 * settings go inactive or the renderer is disabled.
 */
#include "toolkit/shell/lens_blur.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/render/shader.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

TUMBO_COMPONENT(LensBlur, "LensBlur");
TUMBO_COMPONENT(LensBlurRenderer, "LensBlurRenderer");

void LensBlur::Describe(engine::Fields<LensBlur>& f) {
  f.Add("strength", &LensBlur::strength).Add("texture", &LensBlur::texture);
  f.Add("sizeTop", &LensBlur::sizeTop).Add("sizeBottom", &LensBlur::sizeBottom);
}

bool LensBlur::IsActive() const {
  return isActiveAndEnabled() && texture != nullptr && sizeTop + sizeBottom > 0 && strength > 0;
}

void LensBlurRenderer::Apply(const LensBlur& settings, engine::Material& material) {
  material.SetFloat("_strength", settings.strength);
  material.SetFloat("_sizeTop", settings.sizeTop);
  material.SetTexture("_GradientTex", settings.texture);
  material.SetFloat("_sizeBottom", settings.sizeBottom);
}

void LensBlurRenderer::LateUpdate() {
  auto* camera = GetComponent<engine::Camera>();
  const auto* settings = GetComponent<LensBlur>();
  if (camera == nullptr) return;
  if (settings == nullptr || !settings->IsActive()) {
    // Used here only to hand the camera its pass back; the component stays enabled, so the blur
    // returns once the settings are active again.
    OnDisable();
    return;
  }
  if (_material == nullptr) {
    constexpr const char* path = "shaders/Tumbo/PostProcessing/LensBlur";
    auto* shader =
        dynamic_cast<engine::AssetObject<engine::Shader>*>(gameObject().world().assets().Find(path));
    if (shader == nullptr) {
      engine::Log::Error("LensBlurRenderer: no shader \"shaders/Tumbo/PostProcessing/LensBlur\" in the content");
      // Disabling stops the failed lookup and its error from repeating every frame.
      SetEnabled(false);
      return;
    }
    _material = std::make_shared<engine::Material>();
    _material->name = "LensBlur";
    _material->SetShader(shader->asset);
  }
  Apply(*settings, *_material);
  // Saved on the first active frame only: a later save would store the blur material itself as the
  // pass to restore.
  if (!_applied) {
    _previous = camera->postProcessMaterial;
    _applied = true;
  }
  camera->postProcessMaterial = _material;
}

void LensBlurRenderer::OnDisable() {
  if (!_applied) return;
  _applied = false;
  if (auto* camera = GetComponent<engine::Camera>()) camera->postProcessMaterial = _previous;
  _previous = nullptr;
}
