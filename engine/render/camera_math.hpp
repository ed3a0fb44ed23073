#pragma once
/// Camera projections and the conversions between world, viewport and screen
/// points, without GL, so headless runs and tests use the same math as the
/// renderer.
///
/// - The camera looks along its own +Z with +Y up (left-handed).
/// - Screen points are pixels from the bottom left of the screen; viewport
///   points are normalised to the camera's viewport rectangle, (0, 0) at its
///   bottom left and (1, 1) at its top right. The z of a screen or viewport
///   point is the distance in world units in front of the camera, along its
///   forward axis.
/// - An orthographic camera shows `orthographicSize` world units from the
///   centre to the top edge; the width follows the viewport's aspect.
/// - A perspective camera's `fieldOfView` is the vertical angle in degrees.
/// - `ScreenPointToRay` starts on the near plane; an orthographic ray runs
///   along the camera's forward axis, a perspective one away from the camera's
///   position. A point behind a perspective camera projects mirrored, with a
///   negative z.

#include "engine/core/math.hpp"
#include "engine/render/ray.hpp"
#include "engine/render/rect.hpp"

namespace engine {

struct CameraLens {
  bool orthographic = false;
  /// Half height of the view in world units (orthographic).
  float orthographicSize = 5;
  /// Vertical angle in degrees (perspective).
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  /// Normalised viewport rectangle on the screen, clamped to [0, 1].
  Rect rect{0, 0, 1, 1};
};

class CameraView {
 public:
  /// A camera at `position` turned by `rotation`, on a screen of the given
  /// pixel size.
  CameraView(const CameraLens& lens, Vector3 position, Quaternion rotation, int screenWidth,
             int screenHeight);

  /// The camera's rectangle on the screen, in pixels.
  [[nodiscard]] const Rect& pixelRect() const { return _pixelRect; }
  [[nodiscard]] int pixelWidth() const { return static_cast<int>(std::lround(_pixelRect.width)); }
  [[nodiscard]] int pixelHeight() const { return static_cast<int>(std::lround(_pixelRect.height)); }
  /// Width over height of the viewport; 1 for an empty viewport.
  [[nodiscard]] float aspect() const { return _aspect; }

  [[nodiscard]] Vector3 position() const { return _position; }
  [[nodiscard]] Quaternion rotation() const { return _rotation; }
  [[nodiscard]] Vector3 forward() const { return _rotation * Vectors::forward; }
  [[nodiscard]] bool orthographic() const { return _lens.orthographic; }
  /// World to camera space (camera at the origin looking along +Z).
  [[nodiscard]] const Matrix4x4& worldToCameraMatrix() const { return _view; }
  /// Camera space to GL clip space.
  [[nodiscard]] const Matrix4x4& projectionMatrix() const { return _projection; }

  [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
  [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
  [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
  [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screen) const;
  [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  [[nodiscard]] Ray ViewportPointToRay(Vector3 viewport) const;
  [[nodiscard]] Ray ScreenPointToRay(Vector3 screen) const;

 private:
  // Half extents of the view at camera-space depth z.
  [[nodiscard]] Vector2 HalfExtentsAt(float z) const;

  CameraLens _lens;
  Vector3 _position;
  Quaternion _rotation;
  Rect _pixelRect;
  float _aspect = 1;
  Matrix4x4 _view{1};
  Matrix4x4 _projection{1};
};

}  // namespace engine
