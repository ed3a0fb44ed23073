/*
 * Recolours a guide and fires selector lists as tagged colliders enter and leave its trigger.
 * Start captures the renderer and the starting colour, which the exit handler paints back. The
 * selectors depend on the flag _in, which also goes into the state hash; painting does not depend
 * on it.
 */
#include "game/mechanisms/change_color.hpp"

#include "engine/render/material.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/world_hash.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(ChangeColor, "Oskavel.TumboKruffel.ChangeColor");

namespace {

void Paint(const engine::Handle<engine::Renderer>& rend, const engine::Color& color) {
  if (engine::Renderer* r = rend.Get()) r->material()->SetColor("_Color", color);
}

}  // namespace

void ChangeColor::Describe(engine::Fields<ChangeColor>& f) {
  f.Add("onRightOrientation", &ChangeColor::onRightOrientation)
      .Add("onWrongOrientation", &ChangeColor::onWrongOrientation);
}

void ChangeColor::Start() {
  rend = GetComponent<engine::Renderer>();
  if (engine::Renderer* r = rend.Get()) initC = r->material()->color();
}

void ChangeColor::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("funnelGuide")) return;
  Paint(rend, {0, 1, 0, 1});
  if (_in) return;
  _in = true;
  for (Tools::Selector& s : onRightOrientation) s.Fire();
}

void ChangeColor::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("funnelGuide")) return;
  Paint(rend, initC);
  // _in is a flag, not a count: with two guides inside, the first exit restores the colour and
  // fires, and the second only repaints.
  if (!_in) return;
  _in = false;
  for (Tools::Selector& s : onWrongOrientation) s.Fire();
}

void ChangeColor::HashState(engine::StateHasher& hash) const { hash.Add(_in); }

}  // namespace Oskavel::TumboKruffel
