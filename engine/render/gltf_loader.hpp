#pragma once
/// Reads the meshes of a glTF 2.0 file (.gltf with its buffers, or .glb).
/// Every triangle primitive of the default scene's nodes becomes part of one
/// mesh, placed by its node's transform. glTF is right-handed; positions and
/// normals are mirrored along Z and triangles rewound, so the model looks
/// the same in the engine's left-handed frame.

#include <filesystem>
#include <memory>

#include "engine/render/mesh.hpp"

namespace engine {

/// Raises a `ContentError` naming the file and the problem when the file is
/// missing, malformed or holds no triangles.
[[nodiscard]] std::shared_ptr<Mesh> LoadGltfMesh(const std::filesystem::path& path);

}  // namespace engine
