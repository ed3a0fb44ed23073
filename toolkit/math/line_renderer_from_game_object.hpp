#pragma once
/// `LineRendererFromGameObject`: keeps the line renderer of its object
/// passing through `positions`. When started it takes that renderer and sets
/// its point count to the number of `positions`; after every frame's updates
/// point i takes the world position of `positions[i]`, and the point of an
/// empty or destroyed entry keeps its last value. Without a line renderer on
/// its object it does nothing.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/transform.hpp"

namespace Oskavel::Tools {

class LineRendererFromGameObject : public engine::MonoBehaviour {
 public:
  std::vector<engine::Handle<engine::Transform>> positions;

  static void Describe(engine::Fields<LineRendererFromGameObject>& f) {
    f.Add("positions", &LineRendererFromGameObject::positions);
  }

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Handle<engine::LineRenderer> _lineRenderer;
};

}  // namespace Oskavel::Tools
