/*
 * Carries out one configured action, chosen by `_type` at each call; the object actions need no
 * animator.
 */
#include "toolkit/playback/consequence.hpp"

namespace Oskavel::Tools {

void Consequence::Resolve() {
  engine::Animator* animator = _animator.Get();
  switch (_type) {
    case Etype::AnimatorTrigger:
      if (animator != nullptr) animator->SetTrigger(_name);
      break;
    case Etype::AnimatorToPlay:
      if (animator != nullptr) animator->Play(_name);
      break;
    case Etype::AnimatorBoolean:
      if (animator != nullptr) animator->SetBool(_name, _boolValue);
      break;
    case Etype::GameobjectToEnable:
    case Etype::GameobjectToDisable:
      for (const auto& object : _gameObjects) {
        // Both object types share this loop, and the comparison supplies the flag:
        // `GameobjectToDisable` makes it false, so each live object is switched off.
        if (engine::GameObject* o = object.Get()) o->SetActive(_type == Etype::GameobjectToEnable);
      }
      break;
  }
}

}  // namespace Oskavel::Tools
