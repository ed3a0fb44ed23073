/*
 * Checks the receivers that turn a knob's value into motion, speed, force or animation. The first
 * fixture loads a scene from JSON and drags a handle, so one value travels from finger to emitter
 * to a whole list of receivers; the second makes a receiver in code and calls its notify, press
 * and release methods directly. Some receivers follow the value, which a handle gives as 0 to 100
 * along its rail, while others add up the change. A drag from x 0 to 1.5 is therefore value 75 for
 * the first sort and change 25 for the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/legacy_animation.hpp"
#include "engine/content/resources.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/contraptions/linear_nob_emitter.hpp"
#include "game/contraptions/nob_receivers.hpp"
#include "game/mechanisms/belt.hpp"
#include "knob_fixture.hpp"

namespace {

using engine::Vector3;
using namespace Oskavel::TumboKruffel;

// A handle on the rail x -3..3 (facing the camera) driving a door on a rail,
// a lid turned between two angles, a crate whose clip "Slide" moves it from
// x 0 to 10, a belt and a texture scroller. Loaded from a scene file, so
// every type is found by its name.
class KnobDrives : public knob_test::KnobTest {
 protected:
  KnobDrives() {
    // The tangents of 5 are the slope between the keys, 10 over 2 s, so the curve is a straight
    // line and half the clip is x 5.
    content.Write("clips/Slide.json", R"({"curves": [{"property": "localPosition.x", "curve": {"keys": [
      {"time": 0, "value": 0, "outTangent": 5}, {"time": 2, "value": 10, "inTangent": 5}]}}]})");
    content.Write("scenes/K.json", R"({"objects": [
      {"name": "min", "id": "min", "position": [-3, 0, 0]},
      {"name": "max", "id": "max", "position": [3, 0, 0]},
      {"name": "top", "id": "top", "position": [0, 4, 0]},
      {"name": "Handle", "rotation": [0, 180, 0], "components": [{"type": "BoxCollider"},
        {"type": "Oskavel.TumboKruffel.LinearNob_Emitter", "nobValue": 50, "limitMin": "min", "limitMax": "max",
         "receivers": ["door#slide", "lid#turn", "crate#scrub", "belt#belt", "uv#speed", "audio"]}]},
      {"name": "audio", "id": "audio", "components": [{"type": "Oskavel.TumboKruffel.NobAudio_Receiver",
        "degreeBetweenTwoSound": 30, "impactPitchOnSpeed": true}]},
      {"name": "door", "id": "door", "components": [{"type": "Oskavel.TumboKruffel.NobTranslation_Receiver",
        "id": "slide", "limitMin": "min", "limitMax": "top"}]},
      {"name": "lid", "id": "lid", "components": [{"type": "Oskavel.TumboKruffel.NobRotationBetweenValues_Receiver",
        "id": "turn", "rotationMin": [0, 0, 0], "rotationMax": [0, 0, 80]}]},
      {"name": "crate", "id": "crate", "position": [0, 10, 0], "components": [
        {"type": "Animation", "id": "anim", "clip": "Slide", "playAutomatically": false,
         "clips": [{"motion": "asset:clips/Slide"}]},
        {"type": "Oskavel.TumboKruffel.Nob_AnimationController_Receiver", "id": "scrub", "_animation": "crate#anim",
         "animationName": "Slide"}]},
      {"name": "belt", "id": "belt", "position": [0, -20, 0], "components": [
        {"type": "Oskavel.TumboKruffel.Belt", "id": "belt", "speedMax": 30, "initialSpeed": 0}]},
      {"name": "uv", "id": "uv", "components": [{"type": "ScrollingUVs", "id": "uvs"},
        {"type": "Oskavel.TumboKruffel.UVSpeed_NobReceiver", "id": "speed", "scrollingUVs": "uv#uvs",
         "coef": 0.01, "maxSpeed": 2}]}]})");
    // Additive, so that the touch manager made by the fixture's constructor stays in the world
    // beside the scene.
    world().scenes().LoadSceneNow("K", engine::LoadSceneMode::Additive);
  }
  static engine::Transform& T(const char* name) { return engine::GameObject::Find(name)->transform(); }
};

TEST_F(KnobDrives, AHandleDragMovesEveryKindOfReceiver) {
  Step(1);
  EXPECT_NEAR(T("door").position().y, 2, 1e-4f) << "the start notification places it at 50";
  EXPECT_NEAR(T("crate").localPosition().x, 5, 1e-3f) << "the clip scrubbed to half";
  // From the middle to three quarters of the rail.
  Play(Path({Pixel({0, 0, 0}), Pixel({1.5f, 0, 0})}), 2);
  // x 1.5 is (1.5 + 3) / 6 of the rail, value 75. Three quarters of the way from (-3, 0) to (0, 4)
  // is (-0.75, 3), and the lid stands at 60 of its 80 degrees.
  EXPECT_NEAR(T("door").position().y, 3, 1e-4f);
  EXPECT_NEAR(T("door").position().x, -0.75f, 1e-4f);
  EXPECT_NEAR(T("lid").eulerAngles().z, 60, 1e-3f);
  EXPECT_NEAR(T("crate").localPosition().x, 7.5f, 1e-3f) << "the clip moves the crate";
  // 75 - 50 = 25 is added to the initial speed 0; the start notification added nothing, its change
  // being 0.
  EXPECT_NEAR(T("belt").gameObject().GetComponent<Belt>()->speed, 25, 1e-3f)
      << "the change adds to the speed";
  auto* uvs = T("uv").gameObject().GetComponent<ScrollingUVs>();
  EXPECT_NEAR(uvs->speedCoef, 0.75f, 1e-4f);
  Step(2);  // lifted
  EXPECT_FLOAT_EQ(uvs->speedCoef, 0) << "a release stops the scroll";
  // The sound receiver keeps its settings and plays nothing.
  auto* audio = T("audio").gameObject().GetComponent<NobAudio_Receiver>();
  ASSERT_NE(audio, nullptr);
  EXPECT_FLOAT_EQ(audio->degreeBetweenTwoSound, 30);
  EXPECT_TRUE(audio->impactPitchOnSpeed);
  EXPECT_FALSE(log.Contains("audio")) << log.Text();
}

TEST_F(KnobDrives, AClipScrubbedToItsEndScrubsBack) {
  Step(1);
  // To the rail's end (the clip's end, where a clip that does not loop
  // stops), a frame at rest there, then back to a quarter.
  Play(Path({Pixel({0, 0, 0}), Pixel({5, 0, 0}), Pixel({5, 0, 0}), Pixel({-1.5f, 0, 0})}, false), 2);
  // Finger x 5 is past the rail, so the handle stops at 3, value 100, the clip's last moment.
  // Going back to -1.5 gives 1.5 / 6, value 25, and so x 2.5, provided that a clip which has
  // reached its end still obeys later scrubbing.
  EXPECT_NEAR(T("crate").localPosition().x, 10, 1e-3f);
  Step(2);
  EXPECT_NEAR(T("crate").localPosition().x, 2.5f, 1e-3f) << "the clip follows the handle back";
}

// ---- receivers told directly ------------------------------------------------

class Receivers : public knob_test::KnobTest {
 protected:
  template <class T>
  T* Make(const char* name = "r") {
    return world().CreateGameObject(name)->AddComponent<T>();
  }
  engine::Transform* Point(Vector3 p) {
    engine::Transform* t = &world().CreateGameObject("point")->transform();
    t->SetPosition(p);
    return t;
  }
};

TEST_F(Receivers, RotationTurnsByTheChange) {
  auto* r = Make<NobRotation_Receiver>();
  r->axis = {0, 0, 1};
  r->degreePerNobValue = 10;
  // The value is 40 both times and has no say: changes of 2 and 0.5 at 10 degrees each turn it by
  // 20 and then by 5 more.
  r->OnNotify(40, 2);
  r->OnNotify(40, 0.5f);
  EXPECT_NEAR(r->transform().eulerAngles().z, 25, 1e-3f);
}

TEST_F(Receivers, NonLinearTranslationFollowsItsCurve) {
  auto* r = Make<NobTranslationNonLinear_Receiver>();
  r->limitMin = Point({0, 0, 0});
  r->limitMax = Point({10, 0, 0});
  r->percent = engine::AnimationCurve::Linear(0, 0, 100, 50);
  r->OnNotify(80, 1);
  EXPECT_NEAR(r->transform().position().x, 4, 1e-4f);
}

TEST_F(Receivers, TranslationOnReleaseRunsToNineTenths) {
  struct Case {
    bool reverse;
    float released;
    int frames;
    float x;     // on a rail 0..10
    bool ended;  // end objects active, receiver stopped
  };
  // Released at 100 it is past nine tenths and stands at 9 after one frame. Released at 50 it
  // starts from x 5 and moves 50 * 2 / 60 percent of the rail in a frame, about 0.167 units.
  // Reversed, 100 counts as 0, yet the expected x of 4 / 600 shows that it still creeps off the
  // start.
  for (const Case& c : {Case{false, 100, 1, 9, true}, Case{false, 50, 1, 5 + 50 * 2 / 60.0f / 10, false},
                        Case{true, 100, 1, 4 / 60.0f / 10, false}, Case{false, 60, 400, 9, true}}) {
    Restart();
    auto* r = Make<Nob_TranslationOnRelease>();
    r->limitMin = Point({0, 0, 0});
    r->limitMax = Point({10, 0, 0});
    r->speed = 2;
    r->isValueReverse = c.reverse;
    engine::GameObject* end = world().CreateGameObject("end");
    end->SetActive(false);
    r->toEnableOnTranslationEnd = end;
    r->VFXEnable = end;
    Step(1);
    EXPECT_FALSE(r->enabled()) << "starts still";
    // Told while the receiver is still: the 30 leaves no trace, as the expected places come from
    // the released value alone.
    r->OnNotify(30, 1);
    r->OnRelease(c.released);
    Step(c.frames);
    EXPECT_NEAR(r->transform().position().x, c.x, 1e-3f) << c.released << " " << c.reverse;
    EXPECT_EQ(end->activeSelf(), c.ended);
    EXPECT_EQ(r->enabled(), !c.ended);
    r->OnPress(0);
    EXPECT_FALSE(r->enabled()) << "a press stops it";
  }
}

TEST_F(Receivers, AnimationControllerPlaysEachNewMiddleSection) {
  auto* r = Make<Nob_AnimationController_Receiver>();
  r->sections = 4;
  r->emptySectionsAtStart = 1;
  r->emptySectionsAtEnd = 1;  // six sections in all, 4 played: indices 0..3
  knob_test::TapeController* c = Make<knob_test::TapeController>("c");
  c->resources = 3;
  r->toPlay = {c, nullptr};
  struct Step {
    float value, change;
  };
  // Six sections of 16.7 each. A rising value rounds down and a falling one up: 60 is 3.6, so 3,
  // and 40 is 2.4, so also 3. With change 0 no section is chosen, which keeps 34 (2.04) in section
  // 1. The index played is the section less the one empty section at the start.
  for (Step s :
       {Step{10, 1}, Step{20, 1}, Step{30, 1}, Step{34, 0}, Step{60, 1}, Step{95, 1}, Step{40, -1}}) {
    r->OnNotify(s.value, s.change);
  }
  // 10 -> section 0 (empty), 20 -> 1, 30 -> 1, 34 kept, 60 -> 3, 95 -> 5 (empty), 40 -> ceil 2.4 = 3
  EXPECT_EQ(c->played, (std::vector<std::string>{"0", "2", "2"})) << "clamped to the controller's resources";
  EXPECT_EQ(r->_currentSection, 3);
}

TEST_F(Receivers, PowerOnReleaseThrowsThePastryOnEveryEntry) {
  auto* r = Make<Nob_PowerOnRelease_Receiver>("catapult");
  r->forceMin = 2;
  r->forceMax = 12;
  r->OnRelease(50);
  // 2 + (12 - 2) * 50 / 100 = 7, kept until the pastry enters; the two entries below then add up
  // to 14.
  EXPECT_FLOAT_EQ(r->_forceToApply, 7);
  engine::GameObject* pastry = world().CreateGameObject("pastry");
  pastry->tag = "base";
  auto* body = pastry->AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  auto* collider = pastry->AddComponent<engine::SphereCollider>();
  engine::GameObject* other = world().CreateGameObject("crate");
  auto* otherCollider = other->AddComponent<engine::SphereCollider>();
  r->OnTriggerEnter(*otherCollider);
  EXPECT_FALSE(r->detach) << "only the pastry";
  r->OnTriggerEnter(*collider);
  r->OnTriggerEnter(*collider);
  EXPECT_NEAR(body->velocity().z, 14, 1e-4f) << "a velocity change along its forward axis, each entry";
  EXPECT_TRUE(r->detach);
}

TEST_F(Receivers, UVSpeedIsCappedAndSigned) {
  auto* uv = Make<ScrollingUVs>("uv");
  auto* r = Make<UVSpeed_NobReceiver>();
  r->scrollingUVs = uv;
  struct Case {
    float value, speed;
  };
  // With the receiver's default settings 0.1 becomes 1, so 50 would become 500 and is cut to 2; a
  // negative value keeps its sign.
  for (Case c : {Case{0.1f, 1}, Case{50, 2}, Case{-0.05f, -0.5f}, Case{0, 0}}) {
    r->OnNotify(c.value, 0);
    EXPECT_NEAR(uv->speedCoef, c.speed, 1e-5f) << c.value;
  }
}

TEST_F(Receivers, AnimatorLauncherPlaysOnEnteringABand) {
  content.Write("resources/Lamp.json", R"({"type": "AnimatorController", "parameters": [
      {"name": "Glow", "type": "Trigger"}], "layers": [{"states": [{"name": "Idle", "length": 1}]}]})");
  engine::GameObject* lamp = world().CreateGameObject("Lamp");
  // The object stays inactive until its animator has a controller, so the animator does not wake
  // without one.
  lamp->SetActive(false);
  auto* animator = lamp->AddComponent<engine::Animator>();
  animator->controller = engine::Resources::Load<engine::AnimatorController>("Lamp");
  lamp->SetActive(true);
  auto* r = Make<Nob_AnimatorLauncher_Receiver>();
  Nob_AnimatorLauncher_Receiver::AnimationConstraintes band;
  band.valueMin = 40;
  band.valueMax = 60;
  band.animation.item = lamp;
  band.animation.trigger = "Glow";
  r->_animations = {band};
  std::vector<float> played;
  for (float v : {30.0f, 45.0f, 50.0f, 70.0f, 55.0f}) {
    r->OnNotify(v, 1);
    if (animator->GetBool("Glow")) played.push_back(v);
    // Cleared after each value so that the next reading shows a new launch: 45 and 55 enter the
    // band, 50 stays in it and 70 leaves it.
    animator->ResetTrigger("Glow");
  }
  EXPECT_EQ(played, (std::vector<float>{45, 55}));
}

}  // namespace
