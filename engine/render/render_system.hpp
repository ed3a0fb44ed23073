#pragma once
/// `RenderSystem`: the world system (order key 400) that draws each frame.
/// In the world's render phase, when a `Display` is open, it draws every
/// enabled camera in ascending depth into the display's target: the camera
/// clears as its flags say, then draws the enabled renderers on active
/// objects whose layer is in its culling mask. Without cameras the frame is
/// cleared to black. The UI system (450) draws the canvases afterwards.
/// Without a display (headless runs without GL) it draws nothing; camera
/// math still works.
///
/// Cameras and renderers join its lists when they are enabled and leave
/// when disabled (a destroyed component is always disabled first).

#include <vector>

#include "engine/render/graphics.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

class Camera;
class Renderer;

class RenderSystem : public WorldSystem {
 public:
  void Render(World& world) override;
  /// Draws the cameras now, as the render phase does.
  void DrawCameras();

  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void AddRenderer(Renderer& renderer);
  void RemoveRenderer(Renderer& renderer);
  /// Enabled cameras in the order they were enabled.
  [[nodiscard]] const std::vector<Camera*>& cameras() const { return _cameras; }
  [[nodiscard]] const std::vector<Renderer*>& renderers() const { return _renderers; }

 private:
  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;
  std::vector<DrawItem> _items;
};

}  // namespace engine
