#pragma once
/// `AudioListener`: the ears of the world. Sounds are heard from the
/// position and rotation of the first enabled listener, in the order the
/// listeners were enabled; without one they are heard from the world's
/// origin, facing +Z. A destroyed or disabled listener stops counting at once.

#include "engine/scene/component.hpp"

namespace engine {

class AudioSystem;

class AudioListener final : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* _system = nullptr;
};

}  // namespace engine
