/*
 * Eases the main camera's orthographic size in a routine started by trigger entry. Zooms stop one
 * another through one shared flag, which depends on frame order: entry raises it, a running zoom
 * sees it at its next step, and the new routine lowers it a frame later.
 */
#include "game/cameras/camera_zoom.hpp"

#include "engine/render/camera.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

TUMBO_COMPONENT(CameraZoom, "CameraZoom");

namespace {
// Shared state of one world only.
const bool kResetsWithTheWorld =
    (engine::World::AddTeardownHook([] { CameraZoom::_abortFromAbove = false; }), true);
}  // namespace

void CameraZoom::Describe(engine::Fields<CameraZoom>& f) {
  f.Add("Zoom2", &CameraZoom::Zoom2).Add("duration", &CameraZoom::duration);
}

void CameraZoom::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("base")) return;
  if (!_coroutine.IsRunning()) _abortFromAbove = true;
  _coroutine = StartCoroutine(Zoom());
}

engine::Routine CameraZoom::Zoom() {
  // Lowering the flag without this wait could hide it from a zoom already running, and both would
  // drive the size.
  co_await engine::NextFrame{};
  _abortFromAbove = false;
  float time = 0;
  const engine::Camera* eye = engine::Camera::main();
  const float start = eye != nullptr ? eye->orthographicSize : Zoom2;
  while (!_abortFromAbove && time <= duration) {
    if (engine::Camera* main = engine::Camera::main()) {
      // The loop test keeps the factor at 1 or below; a zero `duration` takes 1 directly because 0
      // / 0 is not a number.
      main->orthographicSize = engine::Lerp(start, Zoom2, duration == 0 ? 1 : time / duration);
    }
    time += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  _coroutine.Reset();
}
