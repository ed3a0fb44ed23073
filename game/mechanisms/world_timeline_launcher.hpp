#pragma once
/// `WorldTimelineLauncher`: starts one of several character timelines, drawn
/// by weight. `OnShouldStartTimeline()` takes one record of `datas`
/// uniformly at random (none when the list is empty), draws from it with
/// `PickTimeline()` and activates what that returns, so that object's
/// timeline plays (engine/animation/timeline.hpp).
///
/// `PickTimeline()` draws r uniformly from [0, `totalPonderance`) and walks
/// `characterRelatedTimelines` in order: r below the entry's `ponderance`
/// returns its object, else r goes down by it. An entry with a `ponderance`
/// of 0 or less is never returned; it counts as 1 in `totalPonderance` and as
/// 0 in the walk, so a draw in its share walks past every entry and returns
/// none. An empty list returns none.

#include <cstdint>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::TumboKruffel {

class WorldTimelineLauncher : public engine::MonoBehaviour {
 public:
  struct CharacterTimeline {
    /// An object whose timeline plays when it is activated.
    engine::Handle<engine::GameObject> timelineObject;
    int32_t ponderance = 1;

    static void Describe(engine::Fields<CharacterTimeline>& f) {
      f.Add("timelineObject", &CharacterTimeline::timelineObject)
          .Add("ponderance", &CharacterTimeline::ponderance);
    }
  };

  struct TimelineData {
    /// The weights' sum, each counting at least 1: computed with the list,
    /// and again whenever a scene file or a copy fills the record.
    int32_t totalPonderance = 0;
    std::vector<CharacterTimeline> characterRelatedTimelines;

    TimelineData() = default;
    explicit TimelineData(std::vector<CharacterTimeline> timelines);

    /// Works out `totalPonderance` from the list.
    void Total();
    /// The drawn object, or null (see above).
    [[nodiscard]] engine::GameObject* PickTimeline() const;

    static void Describe(engine::Fields<TimelineData>& f) {
      f.Add("characterRelatedTimelines", &TimelineData::characterRelatedTimelines);
    }
  };

  std::vector<TimelineData> datas;

  void OnShouldStartTimeline();

  static void Describe(engine::Fields<WorldTimelineLauncher>& f);
};

}  // namespace Oskavel::TumboKruffel

/// A record filled from a file or a copy works out its total.
template <>
struct engine::FieldCodec<Oskavel::TumboKruffel::WorldTimelineLauncher::TimelineData> {
  using Data = Oskavel::TumboKruffel::WorldTimelineLauncher::TimelineData;
  static void Load(Data& v, const Json& j, LoadContext& ctx) {
    detail::LoadRecord(&v, RecordFields<Data>(), j, ctx);
    v.Total();
  }
  static void Copy(Data& d, const Data& s, CopyContext& ctx) {
    detail::CopyRecord(&d, &s, RecordFields<Data>(), ctx);
    d.Total();
  }
};
