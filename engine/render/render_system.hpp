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
///
/// Debug lines (`Debug::DrawLine`) are kept only while `debugLinesShown()`
/// (off unless turned on, as `tumbo --debug` does). Every camera draws them
/// over its picture, after its post-processing pass. A line shows in the
/// render phase of the frame that drew it and of every later frame until,
/// after a render phase, the world time has reached its start plus its
/// duration: a duration of 0 shows in one picture only. A line drawn after
/// the render phase (in an end-of-frame routine) first shows in the next
/// frame. Lines expire by world time even without a display.

#include <vector>

#include "engine/render/graphics.hpp"
#include "engine/scene/world_system.hpp"

namespace engine {

class Camera;
class Renderer;

struct DebugLine {
  Vector3 start{0, 0, 0};
  Vector3 end{0, 0, 0};
  Color color{1, 1, 1, 1};
  /// World time after which it goes.
  float expires = 0;
};

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world) : _world(world) {}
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

  /// Keeps a line for `duration` seconds of world time (negative reads 0);
  /// nothing while debug lines are off.
  void AddDebugLine(Vector3 start, Vector3 end, Color color, float duration);
  /// Turning lines off drops the kept ones.
  void SetDebugLinesShown(bool shown);
  [[nodiscard]] bool debugLinesShown() const { return _debugLinesShown; }
  [[nodiscard]] const std::vector<DebugLine>& debugLines() const { return _debugLines; }

 private:
  World& _world;
  bool _debugLinesShown = false;
  std::vector<DebugLine> _debugLines;
  std::vector<LineVertex> _lineVertices;
  std::vector<Camera*> _cameras;
  std::vector<Renderer*> _renderers;
  std::vector<DrawItem> _items;
};

}  // namespace engine
