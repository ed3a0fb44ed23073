#pragma once
/// Demo wiring: logs what the playback framework starts, so headless runs
/// show it. "Sound <clip> on <source>" when an audio source starts playing,
/// "Effect <object> plays" when a particle system starts, and
/// "<object> turns at <x>" when an object of `movers` reverses along x.

#include <map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::TumboKruffel {

class DemoPlaybackLog : public engine::MonoBehaviour {
 public:
  std::vector<engine::Handle<engine::GameObject>> movers;

  void LateUpdate() override;

  static void Describe(engine::Fields<DemoPlaybackLog>& f) { f.Add("movers", &DemoPlaybackLog::movers); }

 private:
  std::map<int, bool> _playing;
  std::map<int, std::pair<float, float>> _motion;  // last x and last step
};

}  // namespace Oskavel::TumboKruffel
