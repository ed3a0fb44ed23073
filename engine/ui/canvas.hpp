#pragma once
/// `Canvas`: the root of a UI tree drawn over the scene (screen-space
/// overlay). Root canvases draw after every camera, in ascending
/// `sortingOrder` (ties in the order they were enabled); inside a canvas the
/// graphics draw in hierarchy order, depth first, so later siblings and
/// children draw on top. A canvas inside another canvas draws as part of it.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

namespace engine {

class Graphic;
class GameObject;

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  /// Screen pixels per canvas unit.
  float scaleFactor = 1;

  static void Describe(Fields<Canvas>& f);

  /// The outermost canvas on `object` or its parents, or null.
  [[nodiscard]] static Canvas* RootOf(const GameObject& object);
  [[nodiscard]] bool isRootCanvas() const;
  /// The enabled graphics on active objects under this canvas in drawing
  /// order.
  [[nodiscard]] std::vector<Graphic*> graphics() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
