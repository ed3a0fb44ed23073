/*
 * Finds the pastry body for the active scene and remembers it, dropping the decorations chosen
 * before.
 */
#include "game/decoration/patisseries.hpp"

#include "engine/render/render_assets.hpp"
#include "engine/scene/scene_manager.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_DATA_ASSET(Patisseries, "Oskavel.TumboKruffel.Patisseries");

void Patisseries::PatisseriesData::Describe(engine::Fields<PatisseriesData>& f) {
  f.Add("type", &PatisseriesData::type).Add("baseMesh", &PatisseriesData::baseMesh);
  f.Add("baseMaterial", &PatisseriesData::baseMaterial)
      .Add("emitterShapeMesh", &PatisseriesData::emitterShapeMesh)
      .Add("toppingMesh", &PatisseriesData::toppingMesh)
      .Add("sceneWhereToUse", &PatisseriesData::sceneWhereToUse);
}

void Patisseries::Describe(engine::Fields<Patisseries>& f) {
  f.Inherit<ScriptableOverride<Patisseries>>();
  f.Add("patisseries", &Patisseries::patisseries);
}

const Patisseries::PatisseriesData* Patisseries::GetFromScene() {
  // Cleared before the search, so the old decorations go even when no body matches.
  selectedDecorations = {};
  const std::string scene = engine::SceneManager::GetActiveScene().name;
  for (const PatisseriesData& data : patisseries) {
    if (data.sceneWhereToUse != scene) continue;
    // This is a copy and survives changes to `patisseries`, while the returned pointer refers to
    // the vector's own element and is lost if the vector reallocates.
    selectedPatisserie = data;
    return &data;
  }
  return nullptr;
}

}  // namespace Oskavel::TumboKruffel
