#pragma once
/// `UiSystem`: the world system (order key 450) of the UI. In the world's
/// begin-frame phase (after input sampled) it lays out the layout groups and
/// feeds the current event system from `Input`: each touch, and the mouse
/// when no finger is down. In the render phase (after the cameras) it lays
/// out again and draws every root canvas into the open display, in
/// ascending sorting order.

#include <vector>

#include "engine/scene/world_system.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

class Canvas;
class EventSystem;

class UiSystem : public WorldSystem {
 public:
  void BeginFrame(World& world) override;
  void Render(World& world) override;

  /// Applies every layout group under the root canvases.
  void Layout();
  /// Draws the canvases into the open display now.
  void DrawCanvases();
  /// Root canvases in drawing order.
  [[nodiscard]] std::vector<Canvas*> rootCanvases() const;

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddEventSystem(EventSystem& system);
  void RemoveEventSystem(EventSystem& system);
  [[nodiscard]] EventSystem* eventSystem() const {
    return _eventSystems.empty() ? nullptr : _eventSystems.back();
  }

 private:
  std::vector<Canvas*> _canvases;
  std::vector<EventSystem*> _eventSystems;
  UiMesh _mesh;
};

}  // namespace engine
