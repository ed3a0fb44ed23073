/*
 * Switches one part of the decoration to a theme by comparing the theme number of each entry in
 * that part's list. The other two parts keep what they showed, so a complete change of look takes
 * one `Apply` per part.
 */
#include "game/decoration/base_decoration.hpp"

#include "engine/scene/component_type.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(BaseDecoration, "Oskavel.TumboKruffel.BaseDecoration");

void BaseDecoration::Describe(engine::Fields<BaseDecoration>& f) {
  f.Add("topping", &BaseDecoration::topping)
      .Add("decoration", &BaseDecoration::decoration)
      .Add("glitter", &BaseDecoration::glitter);
}

void BaseDecoration::Apply(BasePart part, int theme) {
  const std::vector<ThemedObject>* list = nullptr;
  switch (part) {
    case BasePart::Glitter:
      list = &glitter;
      break;
    case BasePart::Decoration:
      list = &decoration;
      break;
    case BasePart::Topping:
      list = &topping;
      break;
    default:
      return;
  }
  // A theme that no entry has hides the whole part. An object listed twice under different themes
  // ends up as its last entry says.
  for (const ThemedObject& entry : *list) {
    engine::GameObject* object = entry.target.Get();
    if (object == nullptr) continue;
    const bool show = entry.theme == theme;
    if (object->activeSelf() != show) object->SetActive(show);
  }
}

}  // namespace Oskavel::TumboKruffel
