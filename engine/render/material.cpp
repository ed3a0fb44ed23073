/*
 * Creates materials with a white "_Color", copies them, and derives the draw order from the shader
 * name until a queue of 0 or more is set.
 */
#include "engine/render/material.hpp"

namespace engine {

Material::Material(std::string shaderName) : _shader(std::move(shaderName)) {
  MaterialProperties::SetColor("_Color", Color{1, 1, 1, 1});
}

std::shared_ptr<Material> Material::Instantiate(const Material& source) {
  auto copy = std::make_shared<Material>(source);
  copy->name = source.name + " (Instance)";
  return copy;
}

int Material::renderQueue() const {
  if (_renderQueue >= 0) return _renderQueue;
  return _shader.find("Transparent") != std::string::npos || _shader.rfind("UI/", 0) == 0 ||
                 _shader.rfind("Sprites/", 0) == 0
             ? 3000
             : 2000;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  // Assigns only the base part, so the name, shader and render queue stay.
  static_cast<MaterialProperties&>(*this) = static_cast<const MaterialProperties&>(other);
}

}  // namespace engine
