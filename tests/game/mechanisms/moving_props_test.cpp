// Pendulums, fake ropes and spin counters.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/physics_components.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "game/mechanisms/fake_rope.hpp"
#include "game/mechanisms/mechanisms_fixture.hpp"
#include "game/mechanisms/pendulum.hpp"
#include "game/mechanisms/rotation_event.hpp"
#include "support/audio_pool_fixture.hpp"
#include "support/expect_near.hpp"

namespace {

using engine::Vector3;
using namespace Oskavel::TumboKruffel;

constexpr float kPi = std::numbers::pi_v<float>;

// Load must run before Peaks, since it finds the recorder and the pendulum that the other members
// use. After a Restart both pointers belong to the old world until Load is called again.
class Pendulums : public tumbo_test::WorldTest {
 protected:
  /// Loads a recorder and an inactive pendulum with `fields`, whose
  /// `onPeakReached` plays "peak" on the recorder.
  void Load(const std::string& fields) {
    // The pendulum starts inactive so that a test can turn it or let the clock run before its
    // Start happens. The text in `fields` lands right after the onPeakReached array, so it has to
    // be empty or begin with a comma.
    content.Write("scenes/Pendulum.json", R"({"objects": [
      {"name": "Recorder", "id": "rec", "components": [{"type": "Tests.Recorder"}]},
      {"name": "Pendulum", "active": false, "components": [{"type": "Pendulum", "onPeakReached": [)" +
                                              tumbo_test::SelectorTo("peak") + "]" + fields + "}]}]}");
    world().scenes().LoadSceneNow("Pendulum");
    recorder = engine::GameObject::Find("Recorder")->GetComponent<tumbo_test::Recorder>();
    for (engine::GameObject* o : world().AllObjects()) {
      if (o->name == "Pendulum") pendulum = o;  // Find skips inactive objects
    }
  }
  /// Runs `frames` frames; returns the game clock of each frame in which
  /// the pendulum fired.
  std::vector<float> Peaks(int frames) {
    std::vector<float> at;
    for (int i = 0; i < frames; ++i) {
      // A peak shows up as growth of the recorder's list across one Step. Two plays within one
      // frame would give a single entry.
      const size_t before = recorder->played.size();
      Step();
      if (recorder->played.size() > before) at.push_back(world().clock().time());
    }
    return at;
  }
  tumbo_test::Recorder* recorder = nullptr;
  engine::GameObject* pendulum = nullptr;
};

// The wanted angle is maxRotation x sin(clock x speed), in degrees, taken from the world clock and
// not from the moment the pendulum woke. An axis that is not chosen is expected at 0.
TEST_F(Pendulums, TheAngleFollowsTheClockAboutTheChosenAxes) {
  struct Case {
    bool x, z;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "X " << c.x << " Z " << c.z);
    Restart();
    Load(std::string(R"(, "speed": 3, "maxRotation": 30, "X": )") + (c.x ? "true" : "false") + R"(, "Z": )" +
         (c.z ? "true" : "false"));
    // A start rotation unlike any expected one shows that the pendulum overwrites the whole
    // rotation: were it only added to, the 10, 20 and 30 degrees would remain and the first frame
    // would fail.
    pendulum->transform().SetRotation(engine::Euler(10, 20, 30));
    pendulum->SetActive(true);
    for (int i = 0; i < 200; ++i) {
      Step();
      const float a = 30 * std::sin(world().clock().time() * 3);
      const engine::Quaternion want = engine::Euler(c.x ? a : 0, 0, c.z ? a : 0);
      // A quaternion and its negative are the same rotation, hence the absolute value. The dot
      // product is the cosine of half the angle between them, so 1e-6 below 1 allows about 0.16
      // degrees.
      ASSERT_GT(std::abs(glm::dot(pendulum->transform().rotation(), want)), 1 - 1e-6f) << "frame " << i;
    }
    // At speed 3 the 200 frames cover about 10 radians, enough to pass several ends of the swing.
    // A silent recorder therefore means that no axis was driven, not that the run was too short.
    EXPECT_EQ(recorder->played.empty(), !c.x && !c.z) << "peaks only with an axis";
  }
}

TEST_F(Pendulums, PeaksFireAtEachEndOfTheSwingAndNeverOnTheFirstFrame) {
  // Phases (clock x speed at the start) where the swing goes up or down;
  // 1.4 and 4.6 are where the angle at twice the clock points the wrong way.
  for (const float phase : {0.3f, 1.4f, 2.0f, 3.5f, 4.6f, 6.0f}) {
    SCOPED_TRACE(testing::Message() << "phase " << phase);
    Restart();
    // With speed 2 the phase is twice the clock, so the loop below waits until the clock is one
    // frame short of phase / 2 before the pendulum is switched on.
    Load(R"(, "Z": true)");  // speed 2, maxRotation 45
    while (world().clock().time() + kFrame < phase / 2) Step();
    pendulum->SetActive(true);
    const float start = world().clock().time() + kFrame;  // Start runs in the next frame
    // 360 frames at speed 2 are about 12 radians, which holds three or four ends of the swing for
    // each start phase.
    const std::vector<float> peaks = Peaks(360);
    const float end = world().clock().time();
    // True ends of the swing: clock x 2 = pi/2 + k pi. Each fires within two
    // frames after it (the first frame the angle turns back).
    std::vector<float> ends;
    // Ten ends reach to (pi/2 + 9 pi) / 2, about 14.9 s. The latest run starts near 3 s and lasts
    // 6 s, so the list cannot run out before the run does.
    for (int k = 0; k < 10; ++k) {
      // k = 0 gives 0.785 s and k = 1 gives 2.356 s: the first is the positive end, the next the
      // negative one.
      const float t = (kPi / 2 + static_cast<float>(k) * kPi) / 2;
      // Ends before the start are not the pendulum's to report, and one in the last two frames is
      // left out because its peak may fall after the recording stops.
      if (t > start && t < end - 2 * kFrame) ends.push_back(t);
    }
    EXPECT_EQ(peaks.size(), ends.size());
    // The expectation above does not stop the test. Leaving this phase here keeps the loop below
    // from indexing past the shorter list, while the other phases still run.
    if (peaks.size() != ends.size()) continue;
    for (size_t i = 0; i < ends.size(); ++i) {
      EXPECT_GT(peaks[i], ends[i]) << i;
      EXPECT_LE(peaks[i], ends[i] + 2 * kFrame + 1e-4f) << i;
      // Neighbouring ends lie pi/2 s apart at speed 2. Each peak may be up to two frames late, so
      // the gap between two of them can be off by that much either way.
      if (i > 0) EXPECT_NEAR(peaks[i] - peaks[i - 1], kPi / 2, 2 * kFrame) << "every pi/2 s";
    }
  }
}

class Ropes : public tumbo_test::WorldTest {};

// A driven axis becomes distance x sizePerAxis, and any other axis becomes its starting scale plus
// that product. For the target (3, 0, 4) the distance is 5, so x is 1 + 5 x 0.1 = 1.5, and at
// distance 10 it is 2. With y driven at 0.5, distance 4 gives 2 and distance 8 gives 4.
TEST_F(Ropes, TheScaleGrowsWithTheDistanceFromTheDrivenAxesUp) {
  struct Case {
    const char* name;
    const char* fields;
    Vector3 target;
    Vector3 want;
    Vector3 twiceAsFar;
  };
  for (const Case& c : {
           Case{"y driven by the distance",
                R"(, "sizePerAxis": [0, 0.5, 0], "scaleOnY": true)",
                {0, -4, 0},
                {1, 2, 3},
                {1, 4, 3}},
           Case{
               "x added to the scale", R"(, "sizePerAxis": [0.1, 0, 0])", {3, 0, 4}, {1.5f, 2, 3}, {2, 2, 3}},
           Case{"all driven",
                R"(, "sizePerAxis": [1, 1, 1], "scaleOnX": true, "scaleOnY": true,
                                  "scaleOnZ": true)",
                {0, 0, 2},
                {2, 2, 2},
                {4, 4, 4}},
       }) {
    SCOPED_TRACE(c.name);
    Restart();
    // The rope sits at the origin, so the length of the target position is the distance. Its three
    // scale components differ, which makes a mixed-up axis visible.
    content.Write("scenes/Rope.json", R"({"objects": [{"name": "End", "id": "end"},
      {"name": "Rope", "position": [0, 0, 0], "scale": [1, 2, 3],
       "components": [{"type": "FakeRope", "target": "end")" +
                                          std::string(c.fields) + "}]}]}");
    world().scenes().LoadSceneNow("Rope");
    engine::Transform& end = engine::GameObject::Find("End")->transform();
    engine::Transform& rope = engine::GameObject::Find("Rope")->transform();
    end.SetPosition(c.target);
    Step();
    tumbo_test::ExpectNear(rope.localScale(), c.want, "at the start");
    // The same rope is measured again without a reload. Were the growth added to the current scale
    // instead of the starting one, the undriven x would read 1.5 + 1 = 2.5 and not 2.
    end.SetPosition(c.target * 2.0f);
    Step();
    tumbo_test::ExpectNear(rope.localScale(), c.twiceAsFar, "twice as far");
  }
}

// Three frames are run so that a message logged per frame would count 3. The sizes are all 1, so
// any distance used in place of the missing target would show in the scale unless it were 0.
TEST_F(Ropes, WithoutATargetTheScaleStaysAndTheFaultIsLoggedOnce) {
  content.Write("scenes/Rope.json", R"({"objects": [{"name": "Rope", "scale": [1, 2, 3],
    "components": [{"type": "FakeRope", "sizePerAxis": [1, 1, 1]}]}]})");
  world().scenes().LoadSceneNow("Rope");
  Step(3);
  EXPECT_EQ(engine::GameObject::Find("Rope")->transform().localScale(), Vector3(1, 2, 3));
  EXPECT_EQ(log.Count("target is not set"), 1) << log.Text();
}

// Spinner has to be called first in each case: it replaces the world and then fills the recorder,
// the bank and the body, so references from an earlier call must not be used after it.
class SpinCounters : public tumbo_test::AudioPoolTest {
 protected:
  /// A fresh world with a recorder and a spinning body at (1, 2, 3) whose
  /// sound plays the ramp and whose selector plays "spin" on the recorder.
  RotationEvent& Spinner(RotationEvent::Axis axis, float threshold) {
    Restart();
    OpenLoopback();
    recorder = world().CreateGameObject("Recorder")->AddComponent<tumbo_test::Recorder>();
    bank = Asset<Oskavel::Tools::AudioClipBank>();
    bank->audioClips = {clip.get()};
    engine::GameObject* o = world().CreateGameObject("Spinner");
    o->transform().SetPosition({1, 2, 3});
    body = o->AddComponent<engine::Rigidbody>();
    // Without gravity the body stays at (1, 2, 3), where the sound's position is checked, and
    // without angular drag its spin is not slowed between being set and being sampled.
    body->useGravity = false;
    body->angularDrag = 0;
    // The cap has to lie above the fastest case, whose spin (20, 1, 1) has a length of about
    // 20.05. A lower cap would clamp it and change the trigger count.
    body->maxAngularVelocity = 100;
    o->AddComponent<engine::SphereCollider>();
    auto* spin = o->AddComponent<RotationEvent>();
    spin->axis = axis;
    spin->angleThreshold = threshold;
    Oskavel::Tools::AudioContainer sound;
    sound.play = Oskavel::Tools::DataEnum_AudioClipBank(bank, "ramp");
    spin->sounds.push_back(sound);
    Oskavel::Tools::Selector selector;
    selector.controller = recorder;
    selector.selectedValues.push_back({.selectedValue = "spin"});
    spin->selectors.push_back(selector);
    return *spin;
  }
  tumbo_test::Recorder* recorder = nullptr;
  Oskavel::Tools::AudioClipBank* bank = nullptr;
  engine::Rigidbody* body = nullptr;
};

// Each frame adds one sample, and reaching the threshold triggers and starts the sum again from
// zero. Length 5 needs 18 frames to reach 90, so 40 frames give 2 triggers. Speed 20 needs 5
// frames to reach 100, giving 8; carrying the surplus over would give 9. The sample is signed, and
// one of exactly 1 adds nothing.
TEST_F(SpinCounters, SamplesAboveTheMinimumAddUpToTheThresholdAndPlayAtAPitchBySpeed) {
  using A = RotationEvent::Axis;
  struct Case {
    const char* name;
    A axis;
    Vector3 spin;
    int triggers;  // in 40 frames, threshold 88
    float pitch;
  };
  // The pitch runs from 0.9 at speed 1 to 1.1 at speed 15 and stays there above it. Speed 5 gives
  // 0.9 + 0.2 x (5 - 1) / 14, about 0.957. Cases with no trigger never reach the pitch check, so
  // their 0 is a filler.
  for (const Case& c :
       {Case{"length 5", A::All, {3, 0, 4}, 2, 0.9f + 0.2f * 4 / 14},
        Case{"faster than the top", A::X, {20, 1, 1}, 8, 1.1f},
        Case{"y the other way", A::Y, {0, -5, 0}, 0, 0}, Case{"at the minimum", A::Z, {9, 9, 1}, 0, 0},
        Case{"no axis", A::None, {5, 5, 5}, 0, 0}}) {
    SCOPED_TRACE(c.name);
    Spinner(c.axis, 88);
    for (int i = 0; i < 40; ++i) {
      // The spin is set again before each frame so that all samples of a case are equal and the
      // frame counts can be worked out by hand.
      body->SetAngularVelocity(c.spin);
      const size_t before = recorder->played.size();
      Step();
      // Sounds are looked at only in a frame that triggered, which the recorder's growth reveals.
      if (recorder->played.size() == before) continue;
      int playing = 0;
      for (engine::AudioSource* source : world().FindObjectsOfType<engine::AudioSource>()) {
        if (!source->isPlaying()) continue;
        ++playing;
        EXPECT_NEAR(source->pitch, c.pitch, 1e-4f) << "frame " << i;
        tumbo_test::ExpectNear(source->transform().position(), Vector3(1, 2, 3), "at the spinner");
      }
      // At least one, not exactly one: a sound from an earlier trigger may still be playing when
      // the next one starts.
      EXPECT_GE(playing, 1) << "frame " << i;
    }
    EXPECT_EQ(recorder->Count("spin"), c.triggers);
  }
}

}  // namespace
