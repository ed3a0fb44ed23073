/*
 * Ties renderers to the render system, tracks which materials are private copies and builds the
 * draw items. Copies replace the assets inside `sharedMaterials` and `sharedMesh` themselves, so
 * drawing reads one place whether or not a copy was made. The `_instanced` flags alone tell a copy
 * from an asset and must be reset whenever an asset is assigned.
 */
#include "engine/render/renderer.hpp"

#include "engine/render/render_system.hpp"
#include "engine/render/sorting_layer.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

void Renderer::Describe(Fields<Renderer>& f) {
  f.Add("sharedMaterials", &Renderer::sharedMaterials)
      .Add("sortingOrder", &Renderer::sortingOrder)
      .Add("sortingLayerID", &Renderer::sortingLayerID);
}

void MeshFilter::Describe(Fields<MeshFilter>& f) { f.Add("sharedMesh", &MeshFilter::sharedMesh); }

TUMBO_COMPONENT(engine::MeshFilter, "MeshFilter");
TUMBO_COMPONENT(engine::MeshRenderer, "MeshRenderer");

namespace {
// Gives null without a current world, which makes enabling and disabling do nothing to the lists.
RenderSystem* System() {
  World* world = World::Current();
  return world != nullptr ? world->GetSystem<RenderSystem>() : nullptr;
}
}  // namespace

void Renderer::OnEnable() {
  if (RenderSystem* s = System()) s->AddRenderer(*this);
}

void Renderer::OnDisable() {
  if (RenderSystem* s = System()) s->RemoveRenderer(*this);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty()) {
    sharedMaterials.push_back(std::move(material));
  } else {
    sharedMaterials.front() = std::move(material);
  }
  // Without this reset, `materials()` would take the new asset for a private copy and hand it out
  // for editing. The flags are empty until `materials()` first runs.
  if (!_instanced.empty()) _instanced.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  sharedMaterials = std::move(materials);
  _instanced.clear();
}

std::shared_ptr<Material> Renderer::material() {
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>("Standard"));
  return materials().front();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  // `sharedMaterials` is public and may have changed length. With two materials and flags {true},
  // the resize gives {true, false}, and only the second is copied. A null slot keeps its false
  // flag, so a material put there later still gets copied.
  _instanced.resize(sharedMaterials.size(), false);
  for (size_t i = 0; i < sharedMaterials.size(); ++i) {
    if (_instanced[i] || sharedMaterials[i] == nullptr) continue;
    sharedMaterials[i] = Material::Instantiate(*sharedMaterials[i]);
    _instanced[i] = true;
  }
  return sharedMaterials;
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
void Renderer::SetSortingLayerName(const std::string& name) { sortingLayerID = SortingLayer::NameToID(name); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  if (block.empty()) {
    _block.reset();
  } else {
    _block = std::make_unique<MaterialPropertyBlock>(block);
  }
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
  if (_block != nullptr) {
    block = *_block;
  } else {
    block.Clear();
  }
}

// The item borrows the mesh, material and property block, so they must outlive its use;
// `SetPropertyBlock` destroys the old block.
DrawItem Renderer::BaseItem(const Mesh* mesh, const Material* material, const Matrix4x4& m) const {
  return DrawItem{.mesh = mesh,
                  .material = material,
                  .localToWorld = m,
                  .block = _block.get(),
                  .sortingLayer = SortingLayer::GetLayerValueFromID(sortingLayerID),
                  .sortingOrder = sortingOrder};
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (!_instanced) {
    // With no mesh assigned, the caller gets a new empty one to fill, and it is kept as
    // `sharedMesh`.
    sharedMesh = sharedMesh != nullptr ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    _instanced = true;
  }
  return sharedMesh;
}

void MeshRenderer::CollectDrawItems(const CameraView&, std::vector<DrawItem>& out) {
  const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  if (filter == nullptr || filter->sharedMesh == nullptr) return;
  const Matrix4x4& m = transform().localToWorldMatrix();
  for (const auto& material : sharedMaterials) {
    // Each non-null material draws the whole mesh once: three slots with one null give two items,
    // and no materials give none.
    if (material != nullptr) out.push_back(BaseItem(filter->sharedMesh.get(), material.get(), m));
  }
}

}  // namespace engine
