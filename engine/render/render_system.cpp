#include "engine/render/render_system.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/render/display.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

TUMBO_WORLD_SYSTEM(engine::RenderSystem, 400);

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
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

void RenderSystem::Render(World&) { DrawCameras(); }

void RenderSystem::DrawCameras() {
  Display* display = Display::current();
  if (display == nullptr) return;
  display->BeginFrame();
  Graphics& g = display->graphics();
  if (_cameras.empty()) g.Clear(Color{0, 0, 0, 1});
  for (Camera* camera : Camera::allCameras()) {
    const CameraView view = camera->view();
    _items.clear();
    for (Renderer* r : _renderers) {
      if ((camera->cullingMask & (1 << (r->gameObject().layer & 31))) == 0) continue;
      r->CollectDrawItems(view, _items);
    }
    g.DrawView(ViewSetup{view.worldToCameraMatrix(), view.projectionMatrix(), view.pixelRect(),
                         camera->clearFlags, camera->backgroundColor},
               _items);
  }
}

}  // namespace engine
