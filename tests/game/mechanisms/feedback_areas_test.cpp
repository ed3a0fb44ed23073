// The areas and colliders that answer the pastry with sound, particles and
// animation, and the jump pad's key.

#include "game/mechanisms/feedback_areas.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/transform.hpp"
#include "game/mechanisms/jump_pad.hpp"
#include "support/audio_pool_fixture.hpp"

namespace {

using engine::Vector3;
using namespace Oskavel::TumboKruffel;
using Oskavel::Tools::ClipBank;
using Oskavel::Tools::DataEnum_Animation;
using Oskavel::Tools::DataEnum_ClipBank;
using Oskavel::Tools::PlayAudio;
using Oskavel::Tools::SoundEmitter;

// Puts an area or a solid collider at the origin, sends a ball into it and checks what the arrival
// set off: a playing source, an animator trigger or a number of particles. Volume and Door build
// the two ends, Open makes the entry that links them, and Visit plays the arrival under a chosen
// tag, of which "base" is the one to be answered. The jump pad test shares the fixture but is
// driven by recorded key events instead of a ball.
class FeedbackAreas : public tumbo_test::AudioPoolTest {
 protected:
  /// A box of size 2 at the origin, a trigger volume unless `solid`.
  engine::GameObject& Volume(bool solid = false) {
    engine::GameObject* o = world().CreateGameObject("Volume");
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = !solid;
    return *o;
  }
  /// An object with an animator, away from the volume.
  engine::GameObject& Door() {
    engine::GameObject* o = world().CreateGameObject("Door");
    o->transform().SetPosition({0, 10, 0});
    o->AddComponent<engine::Animator>();
    return *o;
  }
  static DataEnum_Animation Open(engine::GameObject& door) {
    DataEnum_Animation a;
    a.item = &door;
    a.trigger = "Open";
    return a;
  }
  /// A floating ball tagged `tag` from (-3, 0, 0) at 5 units/s along +x,
  /// run until it is well inside (or against) the volume.
  void Visit(const char* tag) {
    engine::GameObject* o = world().CreateGameObject("Visitor");
    o->tag = tag;
    o->transform().SetPosition({-3, 0, 0});
    o->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({5, 0, 0});
    // The ball's front starts at x = -2.75 and the box's face is at -1, so it has 1.75 units to
    // cover, 0.35 s at this speed, before it touches.
    Step(30);
    // Removed after each visit, so the next ball arrives as a new entry instead of joining one
    // still inside.
    world().Destroy(o);
    Step();
  }
  [[nodiscard]] int Playing() {
    int n = 0;
    for (engine::AudioSource* s : world().FindObjectsOfType<engine::AudioSource>())
      n += s->isPlaying() ? 1 : 0;
    return n;
  }
};

TEST_F(FeedbackAreas, EachAnswersThePastryArrivingAndNothingElse) {
  struct Case {
    const char* name;
    /// Builds the area and returns whether it answered.
    std::function<std::function<bool()>()> build;
  };
  // Each build returns a check that is called later, once before the visit and once after it. The
  // checks hold the door by reference, which outlasts build because the door is an object in the
  // world and not a local.
  const Case cases[] = {
      {"Audio_Area",
       [this]() -> std::function<bool()> {
         auto* bank = Asset<ClipBank>();
         bank->audioClips = {clip.get()};
         auto* emitter = world().CreateGameObject("Emitter")->AddComponent<SoundEmitter>();
         PlayAudio entry;
         entry.play = DataEnum_ClipBank(bank, "ramp");
         emitter->resource.push_back(entry);
         Volume().AddComponent<Audio_Area>()->_soundEmitter = emitter;
         return [this] { return Playing() == 1; };
       }},
      {"TriggerAnimator_Area",
       [this]() -> std::function<bool()> {
         engine::GameObject& door = Door();
         auto* area = Volume().AddComponent<TriggerAnimator_Area>();
         area->Anim = door.GetComponent<engine::Animator>();
         area->TriggerName = "Open";
         return [&door] { return door.GetComponent<engine::Animator>()->GetBool("Open"); };
       }},
      {"TriggerAnimation_Area set by code",
       [this]() -> std::function<bool()> {
         engine::GameObject& door = Door();
         Volume().AddComponent<TriggerAnimation_Area>()->animation = Open(door);
         return [&door] { return door.GetComponent<engine::Animator>()->GetBool("Open"); };
       }},
      {"Animation_Collider",
       [this]() -> std::function<bool()> {
         engine::GameObject& door = Door();
         // Solid, so the ball is stopped at the box and the answer has to come from a collision,
         // not from a trigger volume.
         Volume(true).AddComponent<Animation_Collider>()->animation = Open(door);
         return [&door] { return door.GetComponent<engine::Animator>()->GetBool("Open"); };
       }},
  };
  for (const Case& c : cases) {
    for (const char* tag : {"other", "base"}) {
      SCOPED_TRACE(testing::Message() << c.name << ", visitor " << tag);
      Restart();
      OpenLoopback();
      const std::function<bool()> answered = c.build();
      Step();
      // Rules out an area that answers by itself at start-up, which would pass for "base" without
      // any visit.
      ASSERT_FALSE(answered()) << "before";
      Visit(tag);
      EXPECT_EQ(answered(), std::string(tag) == "base");
    }
  }
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(FeedbackAreas, AParticleAreaBurstsItsFirstBurstCountFromEveryActiveSystemPerEntry) {
  engine::GameObject* holder = world().CreateGameObject("Holder");
  // Each system: its name, its bursts' counts (none: no bursts), active.
  struct System {
    const char* name;
    std::vector<engine::MinMaxCurve> bursts;
    bool active;
    int perEntry;
  };
  // Holder covers a system on the given object itself, the others its children. Twelve has two
  // bursts of which the first alone counts, giving 12 and not 52. Range runs from 3 to 5.5 and is
  // expected to give 5 at each entry: the upper end with its fraction dropped.
  const System systems[] = {{"Holder", {2}, true, 2},
                            {"Twelve", {12, 40}, true, 12},
                            {"Range", {engine::MinMaxCurve(3, 5.5f)}, true, 5},
                            {"NoBursts", {}, true, 0},
                            {"Inactive", {7}, false, 0}};
  std::vector<engine::ParticleSystem*> made;
  for (const System& s : systems) {
    engine::GameObject* o = holder;
    if (std::string(s.name) != "Holder") {
      o = world().CreateGameObject(s.name);
      o->transform().SetParent(&holder->transform());
      o->SetActive(s.active);
    }
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);  // it woke playing
    // With no steady emission, the particle counts below come from bursts alone.
    ps->emission.rateOverTime = 0;
    for (const engine::MinMaxCurve& count : s.bursts) ps->emission.bursts.emplace_back(0, count);
    made.push_back(ps);
  }
  Volume().AddComponent<SFX_Area>()->sfxToBurst = holder;
  Step();
  // Had this visitor set off a burst, the first entry below would already find too many particles.
  Visit("other");
  for (int entry = 1; entry <= 2; ++entry) {
    Visit("base");
    for (size_t i = 0; i < made.size(); ++i) {
      // The counts add up, as the first entry's particles are still alive at the second: Twelve
      // shows 12 and then 24, Range 5 and then 10.
      EXPECT_EQ(made[i]->particleCount(), systems[i].perEntry * entry)
          << systems[i].name << ", entry " << entry;
    }
  }
}

TEST_F(FeedbackAreas, AnAnimationAreaHasNoAnimationFromTheLevelDataAndThenDoesNothing) {
  // Scene files cannot set the field.
  try {
    engine::LoadSceneText(world(), R"({"objects": [{"components": [{"type": "TriggerAnimation_Area",
                                       "animation": {"trigger": "Open"}}]}]})",
                          "scenes/Area.json", 7);
    ADD_FAILURE() << "the field loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown field \"animation\""), std::string::npos) << e.what();
  }
  // A copy does not carry what code set.
  engine::GameObject& door = Door();
  engine::GameObject& volume = Volume();
  volume.AddComponent<TriggerAnimation_Area>()->animation = Open(door);
  // The original stays inactive and is moved 20 units down, which leaves the copy as the one area
  // in the ball's path.
  volume.SetActive(false);
  engine::GameObject* copy = world().Instantiate(volume);
  volume.transform().SetPosition({0, -20, 0});
  copy->SetActive(true);
  EXPECT_EQ(copy->GetComponent<TriggerAnimation_Area>()->animation.item.Get(), nullptr);
  Step();
  Visit("base");
  EXPECT_FALSE(door.GetComponent<engine::Animator>()->GetBool("Open"));
  // Stricter than the check above, as it would also notice a parameter of another name.
  EXPECT_EQ(door.GetComponent<engine::Animator>()->parameterCount(), 0);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(FeedbackAreas, TheJumpPadPressesWhenTheSpaceKeyGoesDown) {
  for (const bool withAnimator : {true, false}) {
    SCOPED_TRACE(withAnimator ? "with an animator" : "without");
    Restart();
    world().GetSystem<engine::InputSystem>()->SetSource(std::make_unique<engine::RecordingInputSource>(
        engine::InputRecording()
            .Add(3, engine::InputEvent::KeyDown(engine::KeyCode::Space))
            .Add(5, engine::InputEvent::KeyUp(engine::KeyCode::Space))));
    engine::GameObject* pad = world().CreateGameObject("Pad");
    auto* animator = withAnimator ? pad->AddComponent<engine::Animator>() : nullptr;
    pad->AddComponent<JumpPad>();
    std::vector<bool> pressed;
    for (int i = 0; i < 7; ++i) {
      Step();
      pressed.push_back(animator != nullptr && animator->GetBool("Press"));
      // Cleared after each read, so a press shows only in the step that made it. If the pad
      // pressed again while the key was held, step 4 would read true as well.
      if (animator != nullptr) animator->ResetTrigger("Press");
    }
    // The key goes down at frame 3, the fourth step counting from 0, and up at frame 5. Without an
    // animator every entry is false, and what that case proves is that the pad logs no error.
    EXPECT_EQ(pressed, std::vector<bool>({false, false, false, withAnimator, false, false, false}));
  }
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
