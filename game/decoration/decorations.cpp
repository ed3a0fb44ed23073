/*
 * Keeps an index of decoration records by part and answers lookups from it. The three lists are
 * the source, and `Init` copies them into `datas`, so a later change to a list shows only after
 * `Init` runs again.
 */
#include "game/decoration/decorations.hpp"

#include <algorithm>

#include "engine/render/render_assets.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_DATA_ASSET(Decorations, "Oskavel.TumboKruffel.Decorations");

void Decorations::DecorationData::Describe(engine::Fields<DecorationData>& f) {
  f.Add("type", &DecorationData::type).Add("mesh", &DecorationData::mesh);
  f.Add("material", &DecorationData::material).Add("particles", &DecorationData::particles);
}

void Decorations::Describe(engine::Fields<Decorations>& f) {
  f.Inherit<ScriptableOverride<Decorations>>();
  f.Add("decorations", &Decorations::decorations)
      .Add("toppings", &Decorations::toppings)
      .Add("glitters", &Decorations::glitters);
}

void Decorations::Init() {
  if (datas) {
    datas->clear();
  } else {
    datas.emplace();
  }
  FillPart(BasePart::Decoration, decorations);
  FillPart(BasePart::Glitter, glitters);
  FillPart(BasePart::Topping, toppings);
}

// Appends without clearing, so a second call for the same part doubles its records; `Init` empties
// `datas` first for that reason.
void Decorations::FillPart(BasePart type, std::vector<DecorationData>& items) {
  if (!datas) datas.emplace();
  for (DecorationData& item : items) {
    item.type = type;
    (*datas)[type].push_back(item);
  }
}

const Decorations::DecorationData* Decorations::GetDecorationData(BasePart type, int index) {
  if (!datas) Init();
  const auto it = datas->find(type);
  if (it == datas->end() || it->second.empty()) return nullptr;
  // The empty check keeps `last` at 0 or more, as `std::clamp` needs. With 3 records, index −1
  // gives record 0 and index 7 gives record 2.
  const int last = static_cast<int>(it->second.size()) - 1;
  // Points into `datas`, so a later `Init` or `FillPart` can leave the pointer dangling.
  return &it->second[static_cast<size_t>(std::clamp(index, 0, last))];
}

}  // namespace Oskavel::TumboKruffel
