#pragma once
/// Rendering assets in scene files. A field holding a
/// `std::shared_ptr<Material>`, `<Texture2D>` or `<Mesh>` is written as the
/// asset's path, with or without the "asset:" prefix:
/// - "materials/Name": `<content>/materials/Name.json`, e.g.
///   {"shader": "Unlit/Texture", "color": [1, 0, 0], "mainTexture": "textures/Belt",
///    "mainTextureOffset": [0, 0], "mainTextureScale": [1, 1], "renderQueue": 3000,
///    "floats": {"_Speed": 2}, "colors": {...}, "vectors": {...}, "textures": {...}};
///   "shader" is a built-in shader's name, or "shaders/Name" for the content
///   shader `<content>/shaders/Name.glsl` (see shader.hpp);
/// - "textures/Name": `<content>/textures/Name.png`;
/// - "shaders/Name": `<content>/shaders/Name.glsl`, named "Name";
/// - "meshes/Name": `<content>/meshes/Name.gltf` or `.glb`, or one of the
///   built-in primitives "meshes/Cube", "Sphere", "Capsule", "Cylinder",
///   "Plane", "Quad".
/// Each asset loads once per world and is shared by every field naming it.
/// null leaves the field empty; a path naming nothing, or a bad file, stops
/// the load with an error naming the file, the JSON pointer and the problem.

#include <memory>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

/// The object-table entry that holds a shared rendering asset for the
/// world's asset store.
template <class T>
class AssetObject final : public Object {
 public:
  explicit AssetObject(std::shared_ptr<T> value) : asset(std::move(value)) {}
  std::shared_ptr<T> asset;
};

namespace detail {
/// The asset object a reference text names, or a load error.
Object* ResolveRenderAsset(const Json& j, LoadContext& ctx);
}  // namespace detail

template <class T>
requires std::is_same_v<T, Material> || std::is_same_v<T, Texture2D> || std::is_same_v<T, Mesh>
struct FieldCodec<std::shared_ptr<T>> {
  static void Load(std::shared_ptr<T>& v, const Json& j, LoadContext& ctx) {
    if (detail::IsNull(j)) {
      v = nullptr;
      return;
    }
    auto* holder = dynamic_cast<AssetObject<T>*>(detail::ResolveRenderAsset(j, ctx));
    if (holder == nullptr) ctx.Fail("the asset is not of the field's kind");
    v = holder->asset;
  }
  static void Copy(std::shared_ptr<T>& d, const std::shared_ptr<T>& s, CopyContext&) { d = s; }
};

}  // namespace engine
