#pragma once
/// The GPU side of a mesh or texture, held by the asset itself and filled by
/// the graphics device when the asset is first drawn. `version` is the asset's
/// change counter at upload; a newer asset version uploads again. `context`
/// names the GL context the names belong to, so names from a closed context
/// are never reused or deleted in a new one.

#include <cstdint>

namespace engine::detail {

struct GpuResource {
  uint32_t names[4] = {0, 0, 0, 0};
  uint64_t version = 0;
  uint32_t context = 0;
  /// Textures: the size of the storage made, and the version whose mipmaps
  /// were built (only trilinear filtering samples them).
  int width = 0;
  int height = 0;
  uint64_t mipVersion = 0;
};

/// Deletes the GL names of a texture or mesh when their context is current;
/// defined by the graphics device.
void ReleaseGpuTexture(GpuResource& resource);
void ReleaseGpuMesh(GpuResource& resource);

}  // namespace engine::detail
