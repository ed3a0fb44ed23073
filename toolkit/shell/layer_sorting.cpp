/*
 * Turns the object's position into a sorting offset and writes it to the renderers below it.
 * OnEnable rebuilds the list of base orders, applies the offset, then either destroys the
 * component or registers Compute as a per-frame task. Compute rewrites the renderers only when the
 * offset or the requested layer has changed. Disabling or destroying the component withdraws the
 * task.
 */
#include "toolkit/shell/layer_sorting.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "toolkit/core/coroutine_holder.hpp"
#include "toolkit/core/poolable.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(LayerSorting, "Oskavel.Tools.LayerSorting");

void LayerSorting::Describe(engine::Fields<LayerSorting>& f) {
  f.Add("sortingLayer", &LayerSorting::sortingLayer).Add("direction", &LayerSorting::direction);
  f.Add("selfDestructAfterInit", &LayerSorting::selfDestructAfterInit).Add("ignore", &LayerSorting::ignore);
  f.Operation<&LayerSorting::SetNewSortingLayer>("SetNewSortingLayer");
}

int LayerSorting::Offset() const {
  const engine::Vector3 p = transform().position();
  float coordinate = 0;
  int sign = 0;
  switch (direction) {
    case Direction::LeftToRight:
      coordinate = p.x, sign = 1;
      break;
    case Direction::RightToLeft:
      coordinate = p.x, sign = -1;
      break;
    case Direction::UpToDown:
      coordinate = p.y, sign = 1;
      break;
    case Direction::DownToUp:
      coordinate = p.y, sign = -1;
      break;
    case Direction::FrontToBack:
      // Negated so that a smaller z gives a larger offset.
      coordinate = -p.z, sign = 1;
      break;
    case Direction::BackToFront:
      coordinate = -p.z, sign = -1;
      break;
  }
  // Rounded before the sign is applied, so opposite directions give exact opposites: 1.234 becomes
  // 123 or -123.
  return static_cast<int>(std::lround(coordinate * 100)) * sign;
}

void LayerSorting::OnEnable() {
  std::vector<SpriteOrderChild> previous = std::move(sprites);
  sprites.clear();
  // Drops a layer requested while disabled; otherwise the first Compute would switch to it.
  newLayer = sortingLayer.id;
  // The old offset is needed below to recognise orders this component wrote itself.
  const int before = lastPosition;
  lastPosition = Offset();
  for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
    if (std::find(ignore.begin(), ignore.end(), engine::Handle<engine::Renderer>(r)) != ignore.end())
      continue;
    int base = r->sortingOrder;
    const auto known = std::find_if(previous.begin(), previous.end(),
                                    [r](const SpriteOrderChild& s) { return s.renderer.Get() == r; });
    // With base 2 and old offset 100, an order still at 102 keeps base 2. If other code has since
    // set it to 7, 7 becomes the new base.
    if (known != previous.end() && r->sortingOrder == known->order + before) base = known->order;
    sprites.push_back({r, base});
    r->sortingOrder = lastPosition + base;
    r->sortingLayerID = sortingLayer.id;
  }
  if (selfDestructAfterInit) {
    engine::Destroy(this);
    return;
  }
  CoroutineHolder::HoldPoolable(Poolable::Of<&LayerSorting::Compute>(this));
  _held = true;
}

bool LayerSorting::Compute() {
  const int offset = Offset();
  // Orders written by other code therefore stand until the object moves far enough to change the
  // offset or the layer changes.
  if (offset == lastPosition && newLayer == sortingLayer.id) return true;
  sortingLayer.id = newLayer;
  lastPosition = offset;
  for (const SpriteOrderChild& s : sprites) {
    if (engine::Renderer* r = s.renderer.Get()) {
      r->sortingOrder = s.order + lastPosition;
      r->sortingLayerID = sortingLayer.id;
    }
  }
  return true;
}

void LayerSorting::Release() {
  // Disable and destroy both lead here; the flag lets only the first call release the task.
  if (!_held) return;
  _held = false;
  CoroutineHolder::ReleasePoolable(Poolable::Of<&LayerSorting::Compute>(this));
}

void LayerSorting::OnDisable() { Release(); }
void LayerSorting::OnDestroy() { Release(); }

}  // namespace Oskavel::Tools
