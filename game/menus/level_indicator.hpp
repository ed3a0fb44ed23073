#pragma once
/// Level helpers of the shell.
///
/// `LevelIndicator`: a text showing "<scene> - <checkpoint>" once the pastry
/// has crossed a checkpoint (each time it crosses another one); before that
/// the text keeps what the scene set.
///
/// `HomeButton`: the back key in a level. It answers a back press that no
/// open panel took (after the promotion frame) by invoking `onPressBack`,
/// when that has listeners; the application then does not quit.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/event.hpp"
#include "engine/ui/text.hpp"
#include "game/pastry/way_point_area.hpp"
#include "toolkit/shell/exit.hpp"

namespace Oskavel::TumboKruffel {

class LevelIndicator : public engine::MonoBehaviour {
 public:
  engine::Handle<engine::Text> textLevel;
  std::string _level;
  engine::Handle<WayPoint_Area> _last;

  void OnEnable() override;
  void LateUpdate() override;

  static void Describe(engine::Fields<LevelIndicator>& f) { f.Add("textLevel", &LevelIndicator::textLevel); }
};

class HomeButton : public engine::MonoBehaviour, public Tools::IBackKeyHandler {
 public:
  /// After the promotion frame's 0.
  static constexpr int kPriority = 10;

  engine::Event<> onPressBack;

  [[nodiscard]] int BackKeyPriority() const override { return kPriority; }
  bool OnBackKey() override;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::Fields<HomeButton>& f) { f.Add("onPressBack", &HomeButton::onPressBack); }
};

}  // namespace Oskavel::TumboKruffel
