#pragma once
/// `Consequence`: one small action set in the editor: an animator trigger,
/// state or bool, or objects switched on or off. Missing animators and empty
/// object slots are skipped.

#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::Tools {

class Consequence {
 public:
  enum class Etype : int {
    AnimatorTrigger = 0,
    AnimatorToPlay = 1,
    AnimatorBoolean = 2,
    GameobjectToEnable = 3,
    GameobjectToDisable = 4
  };

  Etype _type = Etype::AnimatorTrigger;
  std::vector<engine::Handle<engine::GameObject>> _gameObjects;
  /// The parameter or state name.
  std::string _name;
  engine::Handle<engine::Animator> _animator;
  bool _boolValue = false;

  void Resolve();

  static void Describe(engine::Fields<Consequence>& f) {
    f.Add("_type", &Consequence::_type).Add("_gameObjects", &Consequence::_gameObjects);
    f.Add("_name", &Consequence::_name).Add("_animator", &Consequence::_animator);
    f.Add("_boolValue", &Consequence::_boolValue);
  }
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::Consequence::Etype> {
  using E = Oskavel::Tools::Consequence::Etype;
  static constexpr std::pair<E, const char*> values[] = {{E::AnimatorTrigger, "AnimatorTrigger"},
                                                         {E::AnimatorToPlay, "AnimatorToPlay"},
                                                         {E::AnimatorBoolean, "AnimatorBoolean"},
                                                         {E::GameobjectToEnable, "GameobjectToEnable"},
                                                         {E::GameobjectToDisable, "GameobjectToDisable"}};
};
