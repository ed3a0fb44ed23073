#pragma once
/// `Patisseries`: the data asset of the pastry bodies, one per level scene,
/// and the looks chosen last. `GetFromScene` starts a level undecorated and
/// picks the first body whose `sceneWhereToUse` is the active scene's name
/// (exact, case-sensitive); the two `selected…` fields live in memory only,
/// as long as the asset stays loaded.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "game/decoration/decorations.hpp"
#include "toolkit/core/scriptable_override.hpp"

namespace Oskavel::TumboKruffel {

class Patisseries : public Tools::ScriptableOverride<Patisseries> {
 public:
  enum class PatisserieType : int {
    Donut = 0,
    Bat = 1,
    Brioche = 2,
    Cake = 3,
    Carre = 4,
    Cookie = 5,
    Croissant = 6,
    Cupcake = 7,
    Eclair = 8,
    Gingerbread = 9,
    Tarte = 10,
    Pinetree = 11,
    Madeleine = 12,
    Planet = 13,
    Waffle = 14
  };

  struct PatisseriesData {
    /// Not read by any operation.
    PatisserieType type = PatisserieType::Donut;
    std::shared_ptr<engine::Mesh> baseMesh;
    std::shared_ptr<engine::Material> baseMaterial;
    /// The surface glitter and decoration particles are emitted from.
    std::shared_ptr<engine::Mesh> emitterShapeMesh;
    /// The topping's shape on this body.
    std::shared_ptr<engine::Mesh> toppingMesh;
    /// The level scene that uses this body.
    std::string sceneWhereToUse;

    static void Describe(engine::Fields<PatisseriesData>& f);
  };

  std::vector<PatisseriesData> patisseries;
  /// The body of the last level scene that found one.
  std::optional<PatisseriesData> selectedPatisserie;
  /// The record applied last per part since the level started, indexed by
  /// `Decorations::BasePart`.
  std::array<std::optional<Decorations::DecorationData>, 3> selectedDecorations;

  /// Does nothing.
  void Init() override {}
  /// Clears `selectedDecorations`, then returns the first body for the
  /// active scene (also kept as `selectedPatisserie`); none when there is
  /// none, `selectedPatisserie` then keeps its value.
  [[nodiscard]] const PatisseriesData* GetFromScene();

  static void Describe(engine::Fields<Patisseries>& f);
};

using PatisseriesData = Patisseries::PatisseriesData;

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::Patisseries::PatisserieType> {
  using P = Oskavel::TumboKruffel::Patisseries::PatisserieType;
  static constexpr std::pair<P, const char*> values[] = {
      {P::Donut, "Donut"},         {P::Bat, "Bat"},
      {P::Brioche, "Brioche"},     {P::Cake, "Cake"},
      {P::Carre, "Carre"},         {P::Cookie, "Cookie"},
      {P::Croissant, "Croissant"}, {P::Cupcake, "Cupcake"},
      {P::Eclair, "Eclair"},       {P::Gingerbread, "Gingerbread"},
      {P::Tarte, "Tarte"},         {P::Pinetree, "Pinetree"},
      {P::Madeleine, "Madeleine"}, {P::Planet, "Planet"},
      {P::Waffle, "Waffle"}};
};
