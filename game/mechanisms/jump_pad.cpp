/*
 * Sets an animator trigger when space goes down; Start looks the animator up and Update resolves
 * its handle on each press.
 */
#include "game/mechanisms/jump_pad.hpp"

#include "engine/input/input.hpp"
#include "engine/scene/component_type.hpp"

TUMBO_COMPONENT(JumpPad, "JumpPad");

void JumpPad::Start() { anim = GetComponent<engine::Animator>(); }

void JumpPad::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
  if (engine::Animator* animator = anim.Get()) animator->SetTrigger("Press");
}
