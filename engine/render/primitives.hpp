#pragma once
/// Procedural meshes with the engine's standard sizes, centred on the origin:
/// - box: 1 x 1 x 1, one quad per face;
/// - sphere: radius 0.5;
/// - cylinder: radius 0.5, height 2 along Y, with caps;
/// - capsule: radius 0.5, height 2 along Y (hemispheres included);
/// - quad: 1 x 1 in the XY plane, facing -Z (towards a default camera);
/// - plane: 10 x 10 in the XZ plane, facing +Y, 10 x 10 cells.
/// Every mesh has normals and texture coordinates; each face maps the whole
/// texture.

#include <memory>

#include "engine/render/mesh.hpp"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

[[nodiscard]] std::shared_ptr<Mesh> CreateBoxMesh(Vector3 size = {1, 1, 1});
[[nodiscard]] std::shared_ptr<Mesh> CreateSphereMesh(float radius = 0.5f, int slices = 24, int stacks = 16);
[[nodiscard]] std::shared_ptr<Mesh> CreateCylinderMesh(float radius = 0.5f, float height = 2,
                                                       int slices = 24);
[[nodiscard]] std::shared_ptr<Mesh> CreateCapsuleMesh(float radius = 0.5f, float height = 2, int slices = 24,
                                                      int stacks = 16);
[[nodiscard]] std::shared_ptr<Mesh> CreateQuadMesh(Vector2 size = {1, 1});
[[nodiscard]] std::shared_ptr<Mesh> CreatePlaneMesh(Vector2 size = {10, 10}, int cells = 10);

/// One shared mesh per primitive type, built on first use; callers must not
/// change it (copy it first).
[[nodiscard]] const std::shared_ptr<Mesh>& PrimitiveMesh(PrimitiveType type);

}  // namespace engine
