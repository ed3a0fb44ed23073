#pragma once
/// `ChangeColor`: a guide that turns green while an object tagged
/// "funnelGuide" (the part of a contraption that shows the right
/// orientation) is inside its trigger volume. When it starts it takes the
/// renderer on its object and that renderer's own material's colour. A
/// guide collider entering sets the material's "_Color" to green and, unless
/// one is inside already, fires `onRightOrientation`; one leaving sets the
/// colour back and, if one was inside, fires `onWrongOrientation`. So
/// entries without an exit in between fire `onRightOrientation` once.
/// Without a renderer the colour stays and the selectors still fire.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class ChangeColor : public engine::MonoBehaviour {
 public:
  /// Run-time state: the renderer of this object.
  engine::Handle<engine::Renderer> rend;
  /// Run-time state: the material's colour at start.
  engine::Color initC{1, 1, 1, 1};
  std::vector<Tools::Selector> onRightOrientation;
  std::vector<Tools::Selector> onWrongOrientation;
  /// Run-time state: a guide is inside.
  bool _in = false;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void HashState(engine::StateHasher& hash) const override;

  static void Describe(engine::Fields<ChangeColor>& f);
};

}  // namespace Oskavel::TumboKruffel
