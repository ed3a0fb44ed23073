#pragma once
/// `Renderer`: the base of every component that draws in the world (mesh,
/// line and sprite renderers). It holds the materials, the sorting keys and
/// an optional property block.
///
/// Materials: `sharedMaterial()`/`sharedMaterials()` are the assets as
/// assigned; changing them changes every renderer that shares them.
/// `material()`/`materials()` give this renderer its own copies the first
/// time they are called (named "<name> (Instance)") and return those copies
/// from then on; assigning a shared material again drops the copy.
///
/// A renderer draws while it is enabled and its object is active in the
/// hierarchy; a disabled one keeps its state.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_math.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  /// Order within the sorting layer; higher draws later (on top).
  int sortingOrder = 0;
  /// Id of the sorting layer (see SortingLayer).
  int sortingLayerID = 0;

  static void Describe(Fields<Renderer>& f);

  /// The first material; null when there is none.
  [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// This renderer's own copy of its first material (made on first call; a
  /// new "Standard" material when there is none).
  [[nodiscard]] std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
  /// Own copies of every material.
  [[nodiscard]] const std::vector<std::shared_ptr<Material>>& materials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> m) { SetSharedMaterials(std::move(m)); }

  [[nodiscard]] std::string sortingLayerName() const;
  void SetSortingLayerName(const std::string& name);

  /// Copies `block`'s values; they override the materials' when drawing. An
  /// empty block removes the override.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  /// Copies the current overrides into `block` (cleared when there are none).
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  [[nodiscard]] bool HasPropertyBlock() const { return _block != nullptr; }

  [[nodiscard]] bool isVisible() const { return isActiveAndEnabled(); }

  /// Appends what this renderer draws for a camera.
  virtual void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  [[nodiscard]] DrawItem BaseItem(const Mesh* mesh, const Material* material, const Matrix4x4& m) const;

 private:
  std::vector<bool> _instanced;
  std::unique_ptr<MaterialPropertyBlock> _block;
};

/// `MeshFilter`: the mesh a `MeshRenderer` on the same object draws.
/// `sharedMesh` is the asset; `mesh()` gives this object its own copy on
/// first call.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  static void Describe(Fields<MeshFilter>& f);
  [[nodiscard]] std::shared_ptr<Mesh> mesh();
  void SetMesh(std::shared_ptr<Mesh> m) {
    sharedMesh = std::move(m);
    _instanced = false;
  }

 private:
  bool _instanced = false;
};

/// `MeshRenderer`: draws its object's `MeshFilter` mesh with each of its
/// materials, placed by the object's transform.
class MeshRenderer : public Renderer {
 public:
  static void Describe(Fields<MeshRenderer>& f) { f.Inherit<Renderer>(); }
  void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;
};

}  // namespace engine
