#pragma once
/// `Decorations`: the data asset of the choices for the pastry's three
/// decoratable parts, in wheel order. `Init` (run once when the registry
/// loads the asset) indexes them by part in `datas`; the list a record is in
/// decides its part, whatever the record's own `type` said.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/core/scriptable_override.hpp"

namespace Oskavel::TumboKruffel {

class Decorations : public Tools::ScriptableOverride<Decorations> {
 public:
  enum class BasePart : int { Glitter = 0, Decoration = 1, Topping = 2 };

  struct DecorationData {
    /// Rewritten by `FillPart` from the list the record is in.
    BasePart type = BasePart::Glitter;
    /// The mesh drawn for each particle.
    std::shared_ptr<engine::Mesh> mesh;
    /// The particles' material; for a topping, the topping's material.
    std::shared_ptr<engine::Material> material;
    /// A particle system template used instead of the pastry's own one; may
    /// be none.
    engine::Handle<engine::GameObject> particles;

    static void Describe(engine::Fields<DecorationData>& f);
  };

  std::vector<DecorationData> decorations;
  std::vector<DecorationData> toppings;
  std::vector<DecorationData> glitters;
  /// Run-time index built by `Init`.
  std::optional<std::map<BasePart, std::vector<DecorationData>>> datas;

  /// Empties (or makes) `datas`, then fills decorations, glitters and
  /// toppings in that order.
  void Init() override;
  /// Sets each record's `type` to `type` and appends it to `datas[type]`.
  void FillPart(BasePart type, std::vector<DecorationData>& items);
  /// The record at `index` clamped into the part's list (past the end gives
  /// the last); none when the part has no record. Builds `datas` first when
  /// it does not exist yet.
  [[nodiscard]] const DecorationData* GetDecorationData(BasePart type, int index);

  static void Describe(engine::Fields<Decorations>& f);
};

using BasePart = Decorations::BasePart;
using DecorationData = Decorations::DecorationData;

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::Decorations::BasePart> {
  using P = Oskavel::TumboKruffel::Decorations::BasePart;
  static constexpr std::pair<P, const char*> values[] = {
      {P::Glitter, "Glitter"}, {P::Decoration, "Decoration"}, {P::Topping, "Topping"}};
};
