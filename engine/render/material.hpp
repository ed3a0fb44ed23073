#pragma once
/// `Material`: a shader name and the values of its properties. Materials are
/// shared assets held by `std::shared_ptr`: every renderer that holds the same
/// pointer draws with the same values, and a change shows on all of them. A
/// copy (`Material(const Material&)`, or `Renderer::material()`, which makes
/// one the first time) owns its values from then on.
///
/// Built-in shaders: "Standard" (one directional light plus ambient),
/// "Unlit/Color", "Unlit/Texture", "Unlit/Transparent" (alpha blended, no
/// depth writes), "Sprites/Default" (unlit, alpha blended, no depth writes)
/// and "UI/Default". Every one of them multiplies "_Color" (white when
/// unset), the texture "_MainTex" (white when unset) sampled at
/// uv * scale + offset, and the vertex colour. An unknown shader name draws
/// as "Standard".
///
/// A content shader (`SetShader(std::shared_ptr<Shader>)`, or
/// "shader": "shaders/Name" in a material file) draws with the material's
/// properties as its uniforms of the same names (shader.hpp has the rules).

#include <memory>
#include <string>

#include "engine/render/material_properties.hpp"
#include "engine/render/shader.hpp"

namespace engine {

class Material : public MaterialProperties {
 public:
  /// A material with "_Color" white.
  explicit Material(std::string shaderName = "Standard");
  Material(const Material& other) = default;
  Material& operator=(const Material&) = delete;

  /// A new shared copy of `source`, named "<source name> (Instance)".
  [[nodiscard]] static std::shared_ptr<Material> Instantiate(const Material& source);

  std::string name;

  /// The shader's name: a built-in one, or the content shader's.
  [[nodiscard]] const std::string& shader() const { return _shader; }
  /// A built-in shader by name.
  void SetShader(std::string shaderName) {
    _shader = std::move(shaderName);
    _contentShader = nullptr;
  }
  /// A content shader; null keeps the current name and draws it as built-in.
  void SetShader(std::shared_ptr<Shader> shader) {
    if (shader != nullptr) _shader = shader->name();
    _contentShader = std::move(shader);
  }
  /// The content shader, or null for a built-in one.
  [[nodiscard]] const std::shared_ptr<Shader>& contentShader() const { return _contentShader; }

  /// Draw order among materials of the same sorting layer and order: 2000
  /// for opaque shaders, 3000 for transparent ones (a name containing
  /// "Transparent" or starting with "UI/" or "Sprites/"), unless set.
  [[nodiscard]] int renderQueue() const;
  void SetRenderQueue(int queue) { _renderQueue = queue; }

  /// "_Color".
  [[nodiscard]] Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { MaterialProperties::SetColor("_Color", c); }
  using MaterialProperties::SetColor;
  /// "_MainTex" and its offset and scale.
  [[nodiscard]] std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_MainTex", std::move(t)); }
  [[nodiscard]] Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  [[nodiscard]] Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }

  /// Takes every property value of `other`, keeping this shader.
  void CopyPropertiesFromMaterial(const Material& other);

 private:
  std::string _shader;
  std::shared_ptr<Shader> _contentShader;
  int _renderQueue = -1;
};

/// Per-renderer overrides of material properties that do not copy the
/// material. A renderer with a block draws its material with the block's
/// values in place of the material's.
class MaterialPropertyBlock : public MaterialProperties {};

}  // namespace engine
