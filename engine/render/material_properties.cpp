/*
 * Stores property values in maps by name, with getters that fall back to a default and add no
 * entry. A texture's scale and offset share one vector entry, so they can be set before the
 * texture and also show up in vectors().
 */
#include "engine/render/material_properties.hpp"

namespace engine {

void MaterialProperties::SetTexture(const std::string& name, std::shared_ptr<Texture2D> texture) {
  // Storing null keeps the entry, so HasTexture is then true while GetTexture returns null.
  _textures[name] = std::move(texture);
}

Vector4 MaterialProperties::ScaleOffset(const std::string& name) const {
  const auto it = _vectors.find(name + "_ST");
  return it == _vectors.end() ? Vector4{1, 1, 0, 0} : it->second;
}

void MaterialProperties::SetTextureOffset(const std::string& name, Vector2 offset) {
  // Reads the pair first so the scale survives: offset (0.5, 0) on an unset texture stores (1, 1,
  // 0.5, 0).
  const Vector4 st = ScaleOffset(name);
  _vectors[name + "_ST"] = Vector4{st.x, st.y, offset.x, offset.y};
}

void MaterialProperties::SetTextureScale(const std::string& name, Vector2 scale) {
  const Vector4 st = ScaleOffset(name);
  _vectors[name + "_ST"] = Vector4{scale.x, scale.y, st.z, st.w};
}

float MaterialProperties::GetFloat(const std::string& name) const {
  const auto it = _floats.find(name);
  return it == _floats.end() ? 0.0f : it->second;
}

Vector4 MaterialProperties::GetVector(const std::string& name) const {
  const auto it = _vectors.find(name);
  return it == _vectors.end() ? Vector4{0, 0, 0, 0} : it->second;
}

std::shared_ptr<Texture2D> MaterialProperties::GetTexture(const std::string& name) const {
  const auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}

Vector2 MaterialProperties::GetTextureOffset(const std::string& name) const {
  const Vector4 st = ScaleOffset(name);
  return {st.z, st.w};
}

Vector2 MaterialProperties::GetTextureScale(const std::string& name) const {
  const Vector4 st = ScaleOffset(name);
  return {st.x, st.y};
}

void MaterialProperties::Clear() {
  _floats.clear();
  _vectors.clear();
  _textures.clear();
}

}  // namespace engine
