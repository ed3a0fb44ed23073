/*
 * Turns a lens, a pose and a screen size into a pixel rectangle, an aspect and two matrices, all
 * fixed at construction. Point conversions go through viewport space: world to screen passes from
 * camera space to viewport to pixels, and the way back reverses those steps. The conversions scale
 * by the view's half extents instead of using the projection matrix, so both must apply the same
 * limits to the lens.
 */
#include "engine/render/camera_math.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

CameraView::CameraView(const CameraLens& lens, Vector3 position, Quaternion rotation, int screenWidth,
                       int screenHeight)
    : _lens(lens), _position(position), _rotation(glm::normalize(rotation)) {
  // Clamps the edges rather than the size, so a part off the screen is cut away. With x = -0.25
  // and width 0.5 the edges are 0 and 0.25, which is 200 pixels of an 800-pixel screen.
  const float x0 = Clamp01(lens.rect.x);
  const float y0 = Clamp01(lens.rect.y);
  const float x1 = Clamp01(lens.rect.x + lens.rect.width);
  const float y1 = Clamp01(lens.rect.y + lens.rect.height);
  const float sw = static_cast<float>(std::max(screenWidth, 1));
  const float sh = static_cast<float>(std::max(screenHeight, 1));
  _pixelRect = Rect{x0 * sw, y0 * sh, std::max(x1 - x0, 0.0f) * sw, std::max(y1 - y0, 0.0f) * sh};
  _aspect = _pixelRect.width > 0 && _pixelRect.height > 0 ? _pixelRect.width / _pixelRect.height : 1.0f;

  const Matrix4x4 cameraToWorld = glm::translate(Matrix4x4{1}, position) * glm::mat4_cast(_rotation);
  _view = glm::inverse(cameraToWorld);
  // A positive near plane and a far plane beyond it keep the projection's depth range from
  // collapsing to zero.
  const float nearPlane = std::max(lens.nearClipPlane, 1e-4f);
  const float farPlane = std::max(lens.farClipPlane, nearPlane + 1e-3f);
  if (lens.orthographic) {
    const float h = lens.orthographicSize;
    const float w = h * _aspect;
    _projection = glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
  } else {
    // The tangent of half the angle grows without bound towards 180 degrees, hence the upper
    // limit.
    const float fov = Clamp(lens.fieldOfView, 1e-3f, 179.0f) * kDeg2Rad;
    _projection = glm::perspectiveLH_NO(fov, _aspect, nearPlane, farPlane);
  }
}

// Orthographic extents ignore z; perspective ones grow with it. At 90 degrees, aspect 2 and z =
// 10, tan(45°) = 1 gives half extents (20, 10).
Vector2 CameraView::HalfExtentsAt(float z) const {
  if (_lens.orthographic) return {_lens.orthographicSize * _aspect, _lens.orthographicSize};
  const float t = std::tan(Clamp(_lens.fieldOfView, 1e-3f, 179.0f) * kDeg2Rad * 0.5f) * z;
  return {t * _aspect, t};
}

Vector3 CameraView::WorldToViewportPoint(Vector3 world) const {
  const Vector3 local = Vector3(_view * Vector4(world, 1));
  if (_lens.orthographic) {
    const Vector2 half = HalfExtentsAt(local.z);
    return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
  }
  // Perspective divide by |z| keeps a point behind the camera mirrored but finite.
  const float z = std::fabs(local.z) < kEpsilon ? kEpsilon : local.z;
  const Vector2 half = HalfExtentsAt(z);
  // Maps -half..half to 0..1: x = 5 with a half width of 20 gives 0.625. The returned z is the
  // true depth, even where the divisor was replaced.
  return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

Vector3 CameraView::ViewportToWorldPoint(Vector3 viewport) const {
  const Vector2 half = HalfExtentsAt(viewport.z);
  const Vector3 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z};
  return _position + _rotation * local;
}

Vector3 CameraView::ScreenToViewportPoint(Vector3 screen) const {
  // An empty viewport divides by 1 instead of 0.
  const float w = _pixelRect.width > 0 ? _pixelRect.width : 1.0f;
  const float h = _pixelRect.height > 0 ? _pixelRect.height : 1.0f;
  return {(screen.x - _pixelRect.x) / w, (screen.y - _pixelRect.y) / h, screen.z};
}

Vector3 CameraView::ViewportToScreenPoint(Vector3 viewport) const {
  return {_pixelRect.x + viewport.x * _pixelRect.width, _pixelRect.y + viewport.y * _pixelRect.height,
          viewport.z};
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 CameraView::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray CameraView::ViewportPointToRay(Vector3 viewport) const {
  // Uses the constructor's near limit, so the ray starts on the projection's near plane. It also
  // keeps a perspective origin away from the camera position, where the direction would have no
  // length.
  const float nearPlane = std::max(_lens.nearClipPlane, 1e-4f);
  const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearPlane});
  const Vector3 direction =
      _lens.orthographic ? _rotation * Vectors::forward : Normalized(origin - _position);
  return Ray{origin, direction};
}

Ray CameraView::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
