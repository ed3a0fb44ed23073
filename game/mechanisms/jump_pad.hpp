#pragma once
/// `JumpPad`: a keyboard test hook. At `Start` it takes the animator on its
/// object; each frame in which the space key went down it sets that
/// animator's trigger "Press". Without an animator it does nothing.

#include "engine/animation/animator.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"

class JumpPad : public engine::MonoBehaviour {
 public:
  /// Run-time state.
  engine::Handle<engine::Animator> anim;

  void Start() override;
  void Update() override;

  static void Describe(engine::Fields<JumpPad>&) {}
};
