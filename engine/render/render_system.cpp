/*
 * Collects what the registered renderers want drawn and sends it to the display camera by camera.
 * The debug line vertices are built once a frame, while one item list is emptied and refilled for
 * each camera. The lists hold plain pointers they don't own, so a component must leave them before
 * it is destroyed.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/render/display.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

TUMBO_WORLD_SYSTEM(engine::RenderSystem, 400);

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  // Adding the same item again has no effect; a second entry would make a renderer submit its
  // items twice.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
}  // namespace

void RenderSystem::AddCamera(Camera& camera) { AddOnce(_cameras, camera); }
void RenderSystem::RemoveCamera(Camera& camera) { RemoveItem(_cameras, camera); }
void RenderSystem::AddRenderer(Renderer& renderer) { AddOnce(_renderers, renderer); }
void RenderSystem::RemoveRenderer(Renderer& renderer) { RemoveItem(_renderers, renderer); }

void RenderSystem::Render(World&) {
  DrawCameras();
  const float now = _world.clock().time();
  // Expiry comes after drawing, so a line added at time 2 with duration 0 is drawn once before 2
  // <= 2 removes it.
  std::erase_if(_debugLines, [now](const DebugLine& line) { return line.expires <= now; });
}

void RenderSystem::AddDebugLine(Vector3 start, Vector3 end, Color color, float duration) {
  if (!_debugLinesShown) return;
  _debugLines.push_back({start, end, color, _world.clock().time() + std::max(duration, 0.0f)});
}

void RenderSystem::SetDebugLinesShown(bool shown) {
  _debugLinesShown = shown;
  if (!shown) _debugLines.clear();
}

void RenderSystem::DrawCameras() {
  Display* display = Display::current();
  if (display == nullptr) return;
  display->BeginFrame();
  Graphics& g = display->graphics();
  if (_cameras.empty()) g.Clear(Color{0, 0, 0, 1});
  _lineVertices.clear();
  for (const DebugLine& line : _debugLines)
    _lineVertices.insert(_lineVertices.end(), {{line.start, line.color}, {line.end, line.color}});
  // `_cameras` is in enabling order and serves only the empty check above; the drawing order comes
  // from `allCameras()`.
  for (Camera* camera : Camera::allCameras()) {
    const CameraView view = camera->view();
    _items.clear();
    for (Renderer* r : _renderers) {
      // Masking with 31 keeps the shift within the int's 32 bits. Layer 5 tests bit 5, value 32,
      // of the culling mask.
      if ((camera->cullingMask & (1 << (r->gameObject().layer & 31))) == 0) continue;
      r->CollectDrawItems(view, _items);
    }
    const ViewSetup setup{view.worldToCameraMatrix(),
                          view.projectionMatrix(),
                          view.pixelRect(),
                          camera->clearFlags,
                          camera->backgroundColor,
                          _world.clock().time(),
                          camera->postProcessMaterial.get()};
    g.DrawView(setup, _items);
    g.DrawLines(setup, _lineVertices);
  }
}

}  // namespace engine
