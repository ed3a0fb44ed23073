/*
 * Feeds the positions of a list of transforms to a line renderer, which `Start` looks up once and
 * `LateUpdate` reaches through the stored handle.
 */
#include "toolkit/math/line_renderer_from_game_object.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(LineRendererFromGameObject, "Oskavel.Tools.LineRendererFromGameObject");

void LineRendererFromGameObject::Start() {
  _lineRenderer = GetComponent<engine::LineRenderer>();
  // The count is set only here; `LateUpdate` does not adjust it if `positions` changes size.
  if (engine::LineRenderer* line = _lineRenderer.Get())
    line->SetPositionCount(static_cast<int>(positions.size()));
}

void LineRendererFromGameObject::LateUpdate() {
  engine::LineRenderer* line = _lineRenderer.Get();
  if (line == nullptr) return;
  for (size_t i = 0; i < positions.size(); ++i) {
    if (const engine::Transform* node = positions[i].Get())
      line->SetPosition(static_cast<int>(i), node->position());
  }
}

}  // namespace Oskavel::Tools
