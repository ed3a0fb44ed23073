#pragma once
/// `MenuBase`: the main menu's pastry. When the menu opens on the way back
/// from a level (a launch value other than `Default` and `MainMenu_Static`)
/// and a level chose a body, it wears that body and the decorations the
/// level applied (glitter, decoration, topping); otherwise its object is
/// hidden. Dressing is the pastry's, except that the holders' own particle
/// systems are not kept: a record with a template replaces every child of
/// the holder, one without restyles the first particle system in it.

#include <optional>

#include "engine/particles/particle_system.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "game/decoration/decorations.hpp"
#include "game/decoration/patisseries.hpp"

namespace Oskavel::TumboKruffel {

class MenuBase : public engine::MonoBehaviour {
 public:
  using PatisseriesData = Patisseries::PatisseriesData;
  using DecorationData = Decorations::DecorationData;

  engine::Handle<engine::GameObject> baseRenderer;
  engine::Handle<engine::GameObject> toppingRenderer;
  engine::Handle<engine::GameObject> glitterRenderer;
  engine::Handle<engine::GameObject> decorationRenderer;
  std::optional<PatisseriesData> _actual;

  void ApplyBase(const PatisseriesData& toApply);
  void ApplyPart(const DecorationData& toApply);
  void ApplyParticlesFrom(engine::ParticleSystem& ps, const DecorationData& data);

  void Awake() override;

  static void Describe(engine::Fields<MenuBase>& f);

 private:
  void ApplyParticlesPart(const DecorationData& toApply, engine::GameObject* holder);
};

}  // namespace Oskavel::TumboKruffel
