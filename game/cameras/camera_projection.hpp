#pragma once
/// `CameraProjection`: a hidden camera (one per scene, `Instance()`) that
/// measures views without drawing. When it becomes the instance it adds a
/// disabled camera to its own object and copies the follow camera's
/// projection mode, size, world position and world rotation (nothing when
/// the follow camera has no camera). Its end (or a duplicate's) destroys its
/// own object.

#include "engine/core/handle.hpp"
#include "engine/render/camera.hpp"
#include "toolkit/core/mono_singleton.hpp"

namespace Oskavel::TumboKruffel {

class CameraProjection : public Tools::MonoSingleton<CameraProjection> {
 public:
  /// The measuring camera, made by `Init`.
  engine::Handle<engine::Camera> c;

  [[nodiscard]] engine::Camera* ProjectionCamera() const { return c.Get(); }

 protected:
  void Init() override;
  void Deinit() override;
};

}  // namespace Oskavel::TumboKruffel
