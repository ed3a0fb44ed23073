#pragma once
/// `FPSLimit`: the run's frame-rate cap. When the singleton is set up it
/// keeps its root object across scene loads, switches vertical
/// synchronisation off and sets the application's target frame rate to 20,
/// 30, 40 or 60 frames per second (`tumbo` paces its window to it).

#include "engine/scene/fields.hpp"
#include "toolkit/core/mono_singleton.hpp"

namespace Oskavel::TumboKruffel {

class FPSLimit : public Tools::MonoSingleton<FPSLimit> {
 public:
  enum class EFPS : int { Target_20 = 0, Target_30 = 1, Target_40 = 2, Target_60 = 3 };
  EFPS targetFps = EFPS::Target_60;

  /// Frames per second of `fps`; 60 for a value outside the list.
  [[nodiscard]] static int FramesPerSecond(EFPS fps);

  void Init() override;

  static void Describe(engine::Fields<FPSLimit>& f) { f.Add("targetFps", &FPSLimit::targetFps); }
};

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::FPSLimit::EFPS> {
  using T = Oskavel::TumboKruffel::FPSLimit::EFPS;
  static constexpr std::pair<T, const char*> values[] = {{T::Target_20, "Target_20"},
                                                         {T::Target_30, "Target_30"},
                                                         {T::Target_40, "Target_40"},
                                                         {T::Target_60, "Target_60"}};
};
