/*
 * Turns the live particles of the system on the same object into draw items, one for each. It
 * picks the mesh, material and orientation once per call, then builds a matrix per particle from
 * the system's simulation-to-world matrix and its current size and colour. It reads the system
 * without changing it.
 */
#include "engine/particles/particle_system_renderer.hpp"

#include "engine/particles/particle_system.hpp"
#include "engine/render/primitives.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

TUMBO_COMPONENT(engine::ParticleSystemRenderer, "ParticleSystemRenderer");

void ParticleSystemRenderer::Describe(Fields<ParticleSystemRenderer>& f) {
  f.Inherit<Renderer>()
      .Add("renderMode", &ParticleSystemRenderer::renderMode)
      .Add("mesh", &ParticleSystemRenderer::mesh);
}

void ParticleSystemRenderer::CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) {
  const ParticleSystem* system = gameObject().GetComponent<ParticleSystem>();
  if (system == nullptr || !system->isActiveAndEnabled() || system->particleCount() == 0) return;
  const bool billboard = renderMode == ParticleSystemRenderMode::Billboard;
  const Mesh* drawn = billboard ? PrimitiveMesh(PrimitiveType::Quad).get() : mesh.get();
  if (drawn == nullptr) return;
  // Built on first use and shared by the renderers that have no material; being static, it
  // outlives the raw pointer passed to BaseItem.
  static const std::shared_ptr<Material> kDefault = [] {
    auto m = std::make_shared<Material>("Sprites/Default");
    m->name = "Default-Particle";
    m->SetRenderQueue(3000);
    return m;
  }();
  const std::shared_ptr<Material> material = sharedMaterial() != nullptr ? sharedMaterial() : kDefault;
  const Matrix4x4 toWorld = system->SimulationToWorldMatrix();
  const bool local = system->main.simulationSpace == ParticleSystemSimulationSpace::Local;
  // Mesh particles in World space get no turn from the object, since their positions do not follow
  // it either.
  const Quaternion turn = billboard ? view.rotation() : local ? system->transform().rotation() : kIdentity;
  const Matrix4x4 facing = glm::mat4_cast(turn);
  for (const Particle& p : system->particles()) {
    const Vector3 at = Vector3(toWorld * Vector4(p.position, 1));
    const float size = system->GetCurrentSize(p);
    // Applies right to left: scale, spin about the particle's own Z axis, facing, then
    // translation. Spinning before facing makes a billboard roll in the image plane, and
    // translating last keeps its centre in place.
    const Matrix4x4 m = glm::translate(Matrix4x4{1}, at) * facing *
                        glm::mat4_cast(AngleAxis(p.rotation, Vectors::forward)) *
                        glm::scale(Matrix4x4{1}, Vector3{size, size, size});
    DrawItem item = BaseItem(drawn, material.get(), m);
    item.color = system->GetCurrentColor(p);
    out.push_back(item);
  }
}

}  // namespace engine
