#pragma once
/// `ParticleSystemRenderer`: draws the live particles of the
/// `ParticleSystem` on its object (while that system is enabled), one
/// instance per particle, in the render system's camera pass like every
/// renderer (materials, sorting layer and order, property block as
/// `Renderer` says).
///
/// Each particle is drawn at its world position, at its current size and
/// with its current colour multiplying the material's and the mesh's
/// vertex colours:
/// - `Billboard`: a unit quad turned to face the camera (parallel to its
///   image plane), turned by the particle's rotation about the view axis;
/// - `Mesh`: `mesh`, scaled by the size, turned by the particle's rotation
///   about its local Z axis and, in `Local` simulation space, by the
///   object's rotation. Without a mesh nothing is drawn.
/// Without a material the particles draw unlit, alpha blended, with their
/// colours. Particles draw in the order the graphics device sorts them
/// (transparent materials back to front).

#include <memory>
#include <utility>

#include "engine/render/renderer.hpp"

namespace engine {

enum class ParticleSystemRenderMode { Billboard = 0, Mesh = 4 };

template <>
struct EnumNames<ParticleSystemRenderMode> {
  static constexpr std::pair<ParticleSystemRenderMode, const char*> values[] = {
      {ParticleSystemRenderMode::Billboard, "Billboard"}, {ParticleSystemRenderMode::Mesh, "Mesh"}};
};

class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  /// What each particle is drawn as in `Mesh` mode; billboards ignore it.
  std::shared_ptr<Mesh> mesh;

  static void Describe(Fields<ParticleSystemRenderer>& f);

  void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) override;
};

}  // namespace engine
