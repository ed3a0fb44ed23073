#pragma once
/// `Camera`: draws what it sees into its viewport of the screen, and converts
/// between world, viewport and screen points (the conventions are in
/// camera_math.hpp). Its pose is its transform's world position and rotation;
/// scale is ignored. The conversions read `Screen`'s size, so they work
/// without a GL context.
///
/// Cameras draw in ascending `depth`; a camera with a higher depth draws
/// over those before it (clear its depth only, or nothing, to keep them
/// visible). A camera draws the renderers whose object's layer is in
/// `cullingMask`.
///
/// With a `postProcessMaterial` the camera draws into a texture, then
/// through that material over its viewport, the picture bound as "_MainTex"
/// (a post-processing pass; graphics.hpp has the details).

#include <memory>
#include <vector>

#include "engine/render/camera_math.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/render_assets.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class Camera : public Component {
 public:
  bool orthographic = false;
  /// Half the view's height in world units (orthographic).
  float orthographicSize = 5;
  /// Vertical angle in degrees (perspective).
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
  /// Normalised viewport on the screen.
  Rect rect{0, 0, 1, 1};
  float depth = 0;
  /// Bit per object layer; -1 sees every layer.
  int cullingMask = -1;
  /// Full-screen material of the post-processing pass; null draws directly.
  std::shared_ptr<Material> postProcessMaterial;

  static void Describe(Fields<Camera>& f);

  /// The enabled camera tagged "MainCamera" on an active object (the first
  /// enabled one), else the first enabled camera, else null.
  [[nodiscard]] static Camera* main();
  /// Every enabled camera on an active object, in ascending depth (ties in
  /// the order they were enabled).
  [[nodiscard]] static std::vector<Camera*> allCameras();

  [[nodiscard]] CameraLens lens() const;
  /// The camera's current projection on the current screen.
  [[nodiscard]] CameraView view() const;
  [[nodiscard]] float aspect() const { return view().aspect(); }
  [[nodiscard]] int pixelWidth() const { return view().pixelWidth(); }
  [[nodiscard]] int pixelHeight() const { return view().pixelHeight(); }
  [[nodiscard]] Rect pixelRect() const { return view().pixelRect(); }

  [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 p) const { return view().WorldToScreenPoint(p); }
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 p) const { return view().ScreenToWorldPoint(p); }
  [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 p) const { return view().WorldToViewportPoint(p); }
  [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 p) const { return view().ViewportToWorldPoint(p); }
  [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 p) const { return view().ScreenToViewportPoint(p); }
  [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 p) const { return view().ViewportToScreenPoint(p); }
  [[nodiscard]] Ray ScreenPointToRay(Vector3 p) const { return view().ScreenPointToRay(p); }
  [[nodiscard]] Ray ViewportPointToRay(Vector3 p) const { return view().ViewportPointToRay(p); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
