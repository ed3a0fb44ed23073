/*
 * Activates one randomly drawn object in two steps: a uniform choice of record, then a weighted
 * choice inside it. The weighted draw relies on a total computed beforehand, so Total has to run
 * again after the list or a weight changes.
 */
#include "game/mechanisms/world_timeline_launcher.hpp"

#include <algorithm>

#include "engine/scene/component_type.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(WorldTimelineLauncher, "Oskavel.TumboKruffel.WorldTimelineLauncher");

void WorldTimelineLauncher::Describe(engine::Fields<WorldTimelineLauncher>& f) {
  f.Add("datas", &WorldTimelineLauncher::datas);
  f.Operation<&WorldTimelineLauncher::OnShouldStartTimeline>("OnShouldStartTimeline");
}

WorldTimelineLauncher::TimelineData::TimelineData(std::vector<CharacterTimeline> timelines)
    : characterRelatedTimelines(std::move(timelines)) {
  Total();
}

void WorldTimelineLauncher::TimelineData::Total() {
  totalPonderance = 0;
  for (const CharacterTimeline& t : characterRelatedTimelines) totalPonderance += std::max(t.ponderance, 1);
}

// Weights 3 and 1 total 4: draws 0 to 2 pick the first entry, and 3 is reduced to 0 and picks the
// second. Weights 0 and 2 total 3, and a draw of 2 ends in null.
engine::GameObject* WorldTimelineLauncher::TimelineData::PickTimeline() const {
  int r = engine::Random::Range(0, totalPonderance);
  for (const CharacterTimeline& t : characterRelatedTimelines) {
    if (r < t.ponderance) return t.timelineObject.Get();
    // A weight below 0 would give the later entries a share they cannot reach.
    r -= std::max(t.ponderance, 0);
  }
  return nullptr;
}

void WorldTimelineLauncher::OnShouldStartTimeline() {
  // Without this check an empty list would still be indexed below.
  if (datas.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(datas.size()));
  if (engine::GameObject* picked = datas[static_cast<size_t>(i)].PickTimeline()) picked->SetActive(true);
}

}  // namespace Oskavel::TumboKruffel
