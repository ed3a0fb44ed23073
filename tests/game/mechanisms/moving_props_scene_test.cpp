// Every moving prop and feedback component loads from a scene file by its
// own name, with the fields the level editor sets.

#include <gtest/gtest.h>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/mechanisms/fake_rope.hpp"
#include "game/mechanisms/feedback_areas.hpp"
#include "game/mechanisms/jump_pad.hpp"
#include "game/mechanisms/pendulum.hpp"
#include "game/mechanisms/rotation_event.hpp"
#include "game/mechanisms/squash_and_stretch.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Vector3;
using namespace Oskavel::TumboKruffel;

// Loads a single scene holding the moving props and feedback components and compares their fields
// with the values in the file. The props sit together on the object Swing, and the area components
// on Areas refer back to it by id. A misspelt type or field name would show up as a missing
// component or as a value left unset. Nothing is stepped, so what the components do in play is not
// covered here.
class MovingPropsScene : public tumbo_test::WorldTest {};

TEST_F(MovingPropsScene, EveryComponentLoadsByNameWithItsFields) {
  // The id "swing" is used for fields of different kinds, and each must resolve to the matching
  // part of that object: its transform for the rope, its renderer, sound emitter or animator for
  // others, and the object itself for the effect to burst. Numbers such as 0.5, 0.25 and 0.75 are
  // exact in binary, so they can be compared with plain equality.
  content.Write("scenes/Fields.json", R"({"objects": [
    {"name": "Swing", "id": "swing", "components": [
      {"type": "Pendulum", "X": true, "Z": true, "speed": 3, "maxRotation": 10, "onPeakReached": [{}]},
      {"type": "FakeRope", "target": "swing", "sizePerAxis": [1, 2, 3], "scaleOnX": true, "scaleOnY": true,
       "scaleOnZ": true},
      {"type": "Rigidbody"},
      {"type": "RotationEvent", "angleThreshold": 50, "maxAngularSpeed": 9, "minAngularSpeed": 2, "axis": "Y",
       "rangePitch": {"limitMin": -3, "limitMax": 3, "min": 0.5, "max": 2}, "sounds": [{"loop": true}],
       "selectors": [{}, {}]},
      {"type": "MeshRenderer"},
      {"type": "SquashAndStretch", "MeshRenderer": "swing", "CollisionRadius": 2, "Strength": 4,
       "Dampening": 0.5, "VelocityStretch": 0.25, "Test": true, "Squash": 0.75},
      {"type": "SoundEmitter"},
      {"type": "Animator"},
      {"type": "JumpPad"}]},
    {"name": "Areas", "components": [
      {"type": "Audio_Area", "_soundEmitter": "swing"},
      {"type": "SFX_Area", "sfxToBurst": "swing"},
      {"type": "TriggerAnimation_Area"},
      {"type": "TriggerAnimator_Area", "Anim": "swing", "TriggerName": "Go"},
      {"type": "Animation_Collider", "animation": {"item": "swing", "trigger": "Hit"}}]}]})");
  world().scenes().LoadSceneNow("Fields");
  engine::GameObject& swing = *engine::GameObject::Find("Swing");
  engine::GameObject& areas = *engine::GameObject::Find("Areas");

  const Pendulum& pendulum = *swing.GetComponent<Pendulum>();
  EXPECT_TRUE(pendulum.X && pendulum.Z);
  EXPECT_EQ(pendulum.speed, 3);
  EXPECT_EQ(pendulum.maxRotation, 10);
  // An empty entry in the file still counts as one, and the same holds for the two selectors
  // further down.
  EXPECT_EQ(pendulum.onPeakReached.size(), 1u);

  const FakeRope& rope = *swing.GetComponent<FakeRope>();
  EXPECT_EQ(rope.target.Get(), &swing.transform());
  EXPECT_EQ(rope.sizePerAxis, Vector3(1, 2, 3));
  EXPECT_TRUE(rope.scaleOnX && rope.scaleOnY && rope.scaleOnZ);

  const RotationEvent& spin = *swing.GetComponent<RotationEvent>();
  EXPECT_EQ(spin.angleThreshold, 50);
  EXPECT_EQ(spin.maxAngularSpeed, 9);
  EXPECT_EQ(spin.minAngularSpeed, 2);
  EXPECT_EQ(spin.axis, RotationEvent::Axis::Y);
  EXPECT_EQ(spin.rangePitch.min, 0.5f);
  EXPECT_EQ(spin.rangePitch.max, 2);
  ASSERT_EQ(spin.sounds.size(), 1u);
  EXPECT_TRUE(spin.sounds[0].loop);
  EXPECT_EQ(spin.selectors.size(), 2u);
  // The file does not set this field, so the component must have found the body on its own object
  // by the time loading is done.
  EXPECT_EQ(spin._rigidbody.Get(), swing.GetComponent<engine::Rigidbody>());

  const SquashAndStretch& squash = *swing.GetComponent<SquashAndStretch>();
  EXPECT_EQ(squash.MeshRenderer.Get(), swing.GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(squash.CollisionRadius, 2);
  EXPECT_EQ(squash.Strength, 4);
  EXPECT_EQ(squash.Dampening, 0.5f);
  EXPECT_EQ(squash.VelocityStretch, 0.25f);
  EXPECT_TRUE(squash.Test);
  EXPECT_EQ(squash.Squash, 0.75f);

  // This component has no fields in the file, so being created under its name is all there is to
  // check.
  EXPECT_NE(swing.GetComponent<JumpPad>(), nullptr);
  EXPECT_EQ(areas.GetComponent<Audio_Area>()->_soundEmitter.Get(),
            swing.GetComponent<Oskavel::Tools::SoundEmitter>());
  EXPECT_EQ(areas.GetComponent<SFX_Area>()->sfxToBurst.Get(), &swing);
  EXPECT_NE(areas.GetComponent<TriggerAnimation_Area>(), nullptr);
  const TriggerAnimator_Area& animator = *areas.GetComponent<TriggerAnimator_Area>();
  EXPECT_EQ(animator.Anim.Get(), swing.GetComponent<engine::Animator>());
  EXPECT_EQ(animator.TriggerName, "Go");
  const Animation_Collider& collider = *areas.GetComponent<Animation_Collider>();
  EXPECT_EQ(collider.animation.item.Get(), &swing);
  EXPECT_EQ(collider.animation.trigger, "Hit");
}

}  // namespace
