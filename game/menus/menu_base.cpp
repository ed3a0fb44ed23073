/*
 * Dresses the menu's pastry once, as it wakes, and decides whether its object is shown at all. The
 * body goes first: its record is kept in `_actual`, which the particle restyling reads later, and
 * dressing it hides the topping, which a topping record then brings back. Glitter and decoration
 * share one path that finds a target particle system and hands it to `RestyleParticles`, the
 * function the level's pastry uses too.
 */
#include "game/menus/menu_base.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/mechanisms/animation_event_launcher.hpp"
#include "game/pastry/base.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(MenuBase, "Oskavel.TumboKruffel.MenuBase");

namespace {

// Text for the log line only. With no `default` case, a compiler with switch warnings can flag a
// newly added part; a value outside the three falls through to "?".
const char* PartName(Decorations::BasePart part) {
  switch (part) {
    case Decorations::BasePart::Glitter:
      return "Glitter";
    case Decorations::BasePart::Decoration:
      return "Decoration";
    case Decorations::BasePart::Topping:
      return "Topping";
  }
  return "?";
}

}  // namespace

void MenuBase::Describe(engine::Fields<MenuBase>& f) {
  f.Add("baseRenderer", &MenuBase::baseRenderer).Add("toppingRenderer", &MenuBase::toppingRenderer);
  f.Add("glitterRenderer", &MenuBase::glitterRenderer)
      .Add("decorationRenderer", &MenuBase::decorationRenderer);
}

void MenuBase::Awake() {
  const Patisseries* looks = Patisseries::GetDefaultData();
  const CameraValue launch = AnimationEventLauncher::launchValue;
  // The test for a chosen body also guards the dereference below. With a chosen body but a launch
  // value of `Default`, the result is false, so nothing is dressed and the object ends up
  // inactive.
  const bool show = looks != nullptr && looks->selectedPatisserie.has_value() &&
                    launch != CameraValue::Default && launch != CameraValue::MainMenu_Static;
  if (show) {
    ApplyBase(*looks->selectedPatisserie);
    for (const auto& part : looks->selectedDecorations) {
      // Entries may be empty; those are skipped, and the part keeps the state `ApplyBase` left.
      if (part) ApplyPart(*part);
    }
  }
  gameObject().SetActive(show);
}

void MenuBase::ApplyBase(const PatisseriesData& toApply) {
  _actual = toApply;
  if (engine::GameObject* holder = baseRenderer.Get()) {
    if (auto* filter = holder->GetComponentInChildren<engine::MeshFilter>(true))
      filter->SetMesh(_actual->baseMesh);
    if (auto* mesh = holder->GetComponentInChildren<engine::MeshRenderer>(true)) {
      mesh->SetSharedMaterial(_actual->baseMaterial);
    }
  }
  if (engine::GameObject* holder = toppingRenderer.Get()) {
    if (auto* filter = holder->GetComponentInChildren<engine::MeshFilter>(true)) {
      filter->SetMesh(_actual->toppingMesh);
    }
    // Hidden until a topping record with a material arrives, so a body alone shows no topping.
    holder->SetActive(false);
  }
}

void MenuBase::ApplyPart(const DecorationData& toApply) {
  engine::Log::Info(std::string("Applying type : ") + PartName(toApply.type) +
                    "\n-> with : " + (toApply.material ? toApply.material->name : "") + " - " +
                    (toApply.mesh ? toApply.mesh->name : ""));
  switch (toApply.type) {
    case Decorations::BasePart::Topping:
      // Leaves the topping as it is, which after `ApplyBase` means hidden.
      if (toApply.material == nullptr) return;
      if (engine::GameObject* holder = toppingRenderer.Get()) {
        if (auto* mesh = holder->GetComponentInChildren<engine::MeshRenderer>(true)) {
          mesh->SetSharedMaterial(toApply.material);
        }
        holder->SetActive(true);
      }
      return;
    case Decorations::BasePart::Decoration:
      ApplyParticlesPart(toApply, decorationRenderer.Get());
      return;
    case Decorations::BasePart::Glitter:
      ApplyParticlesPart(toApply, glitterRenderer.Get());
      return;
  }
}

void MenuBase::ApplyParticlesPart(const DecorationData& toApply, engine::GameObject* holder) {
  if (holder == nullptr) return;
  engine::ParticleSystem* target = nullptr;
  if (const engine::GameObject* particles = toApply.particles.Get()) {
    engine::Transform& t = holder->transform();
    // The old children go before the copy is parented, so the copy is not among those destroyed.
    for (int i = 0; i < t.childCount(); ++i) engine::Destroy(&t.GetChild(i)->gameObject());
    engine::GameObject* copy =
        engine::World::Current()->Instantiate(*particles, {0, 0, 0}, engine::kIdentity);
    copy->transform().SetParent(&t, false);
    target = copy->GetComponentInChildren<engine::ParticleSystem>(true);
  } else {
    target = holder->GetComponentInChildren<engine::ParticleSystem>(true);
  }
  // Without a particle system in the copy or the holder there is nothing to restyle, and this ends
  // quietly.
  if (target != nullptr) ApplyParticlesFrom(*target, toApply);
}

void MenuBase::ApplyParticlesFrom(engine::ParticleSystem& ps, const DecorationData& data) {
  RestyleParticles(ps, data, _actual ? &*_actual : nullptr);
}

}  // namespace Oskavel::TumboKruffel
