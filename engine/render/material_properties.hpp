#pragma once
/// Named shader properties: floats, colours, vectors and textures with their
/// offset and scale. Shared by `Material` and `MaterialPropertyBlock`.
/// Property names are the shader's uniform names ("_Color", "_MainTex").
/// A texture's offset and scale are kept as the vector "<name>_ST" =
/// (scale.x, scale.y, offset.x, offset.y); a texture coordinate t samples at
/// t * scale + offset.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class MaterialProperties {
 public:
  void SetFloat(const std::string& name, float value) { _floats[name] = value; }
  void SetInt(const std::string& name, int value) { _floats[name] = static_cast<float>(value); }
  void SetColor(const std::string& name, const Color& value) { _vectors[name] = value; }
  void SetVector(const std::string& name, const Vector4& value) { _vectors[name] = value; }
  void SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture);
  /// The offset of a texture property; the texture itself may be unset.
  void SetTextureOffset(const std::string& name, Vector2 offset);
  void SetTextureScale(const std::string& name, Vector2 scale);

  /// Unset properties read 0, (0, 0, 0, 0), none, offset (0, 0), scale (1, 1).
  [[nodiscard]] float GetFloat(const std::string& name) const;
  [[nodiscard]] int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
  [[nodiscard]] Color GetColor(const std::string& name) const { return GetVector(name); }
  [[nodiscard]] Vector4 GetVector(const std::string& name) const;
  [[nodiscard]] std::shared_ptr<Texture2D> GetTexture(const std::string& name) const;
  [[nodiscard]] Vector2 GetTextureOffset(const std::string& name) const;
  [[nodiscard]] Vector2 GetTextureScale(const std::string& name) const;

  [[nodiscard]] bool HasFloat(const std::string& name) const { return _floats.contains(name); }
  [[nodiscard]] bool HasVector(const std::string& name) const { return _vectors.contains(name); }
  [[nodiscard]] bool HasTexture(const std::string& name) const { return _textures.contains(name); }
  [[nodiscard]] bool empty() const { return _floats.empty() && _vectors.empty() && _textures.empty(); }
  void Clear();

  [[nodiscard]] const std::map<std::string, float>& floats() const { return _floats; }
  [[nodiscard]] const std::map<std::string, Vector4>& vectors() const { return _vectors; }
  [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture2D>>& textures() const {
    return _textures;
  }

 private:
  [[nodiscard]] Vector4 ScaleOffset(const std::string& name) const;
  std::map<std::string, float> _floats;
  std::map<std::string, Vector4> _vectors;
  std::map<std::string, std::shared_ptr<Texture2D>> _textures;
};

}  // namespace engine
