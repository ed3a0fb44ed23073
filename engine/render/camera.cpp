/*
 * Connects the camera component to the current world's render system, which holds the list of
 * enabled cameras. Enabling and disabling add and remove the camera there, and the static lookups
 * read that list. Projection work is left to a `CameraView` built on request from the fields, the
 * transform and the screen size.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine {

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::pair<CameraClearFlags, const char*> values[] = {
      {CameraClearFlags::Skybox, "Skybox"},
      {CameraClearFlags::SolidColor, "SolidColor"},
      {CameraClearFlags::Depth, "Depth"},
      {CameraClearFlags::Nothing, "Nothing"}};
};

void Camera::Describe(Fields<Camera>& f) {
  f.Add("orthographic", &Camera::orthographic)
      .Add("orthographicSize", &Camera::orthographicSize)
      .Add("fieldOfView", &Camera::fieldOfView)
      .Add("nearClipPlane", &Camera::nearClipPlane)
      .Add("farClipPlane", &Camera::farClipPlane)
      .Add("clearFlags", &Camera::clearFlags)
      .Add("backgroundColor", &Camera::backgroundColor)
      .Add("rect", &Camera::rect)
      .Add("depth", &Camera::depth)
      .Add("cullingMask", &Camera::cullingMask)
      .Add("postProcessMaterial", &Camera::postProcessMaterial);
}
TUMBO_COMPONENT(engine::Camera, "Camera");

namespace {
// Null without a current world or render system; callers then skip registration or report no
// cameras.
RenderSystem* System() {
  World* world = World::Current();
  return world != nullptr ? world->GetSystem<RenderSystem>() : nullptr;
}
}  // namespace

void Camera::OnEnable() {
  if (RenderSystem* s = System()) s->AddCamera(*this);
}

void Camera::OnDisable() {
  if (RenderSystem* s = System()) s->RemoveCamera(*this);
}

std::vector<Camera*> Camera::allCameras() {
  RenderSystem* s = System();
  if (s == nullptr) return {};
  std::vector<Camera*> cameras = s->cameras();
  // Sorts a local copy, leaving the system's list in its own order. Depths 1, 0, 1 give 0, 1, 1,
  // with the two equal cameras in list order.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

Camera* Camera::main() {
  RenderSystem* s = System();
  if (s == nullptr || s->cameras().empty()) return nullptr;
  for (Camera* c : s->cameras()) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return s->cameras().front();
}

CameraLens Camera::lens() const {
  // The values are matched by position, so their order must follow the member order of
  // `CameraLens`.
  return CameraLens{orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, rect};
}

// Nothing is cached: each call recomputes the matrices, so hold one view when converting many
// points.
CameraView Camera::view() const {
  return CameraView(lens(), transform().position(), transform().rotation(), Screen::width(),
                    Screen::height());
}

}  // namespace engine
