/*
 * Runs timelines inside small scenes written as JSON, steps the world by fixed frames and checks
 * what they did. Tracks are observed on a crate's position and a gate's active state; signals,
 * clip events and endings are observed in a journal shared by the process, stamped with the frame
 * number. The fixture writes the clip first so that a test's scene can refer to it, and malformed
 * scenes are checked by the text of the error they raise.
 */
#include "engine/animation/timeline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::GameObject;
using engine::Timeline;

// Static because the component, created by the scene loader, and the tests need the same list; it
// outlives each test, so it has to be cleared.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Writes "<frame>:<text>" for every call.
class TimelineJournal : public engine::Component {
 public:
  void Note(const std::string& text) {
    Journal().push_back(std::to_string(engine::Time::frameCount()) + ":" + text);
  }
  static void Describe(engine::Fields<TimelineJournal>& f) { f.Operation<&TimelineJournal::Note>("Note"); }
};
TUMBO_COMPONENT(TimelineJournal, "Tests.TimelineJournal");

// A JSON list with one call to the crate's journal. `text` is pasted in unescaped, so it must hold
// no quote or backslash.
std::string Note(const std::string& text) {
  return R"([{"target": "crate#journal", "operation": "Note", "argument": ")" + text + R"("}])";
}

// "Slide" moves x from 0 to 2 over its 2 s and notes "half" at 1 s.
class TimelineTest : public tumbo_test::WorldTest {
 protected:
  TimelineTest() {
    Journal().clear();
    // Both tangents equal the slope, 2 over 2 s, so x equals the clip's time and the tests can
    // read that time off the crate.
    content.Write("clips/Slide.json", R"({"curves": [{"property": "localPosition.x", "curve": {"keys": [
      {"time": 0, "value": 0, "outTangent": 1}, {"time": 2, "value": 2, "inTangent": 1}]}}],
      "events": [{"time": 1, "function": "Note", "argument": "half"}]})");
  }

  /// Loads a crate at x 5 (with a journal), a gate that starts off, and a
  /// director object (inactive unless `active`) with the timeline `fields`.
  /// `before` are more objects, each followed by a comma, listed first.
  void Load(const std::string& fields, bool active = false, const std::string& before = "") {
    // The director is the last object, so without `before` it has index 2, which the error paths
    // below count on.
    content.Write("scenes/T.json", R"({"objects": [)" + before + R"(
      {"name": "Crate", "id": "crate", "position": [5, 0, 0],
       "components": [{"type": "Tests.TimelineJournal", "id": "journal"}]},
      {"name": "Gate", "id": "gate", "active": false},
      {"name": "Director", "id": "director", "active": )" +
                                       std::string(active ? "true" : "false") +
                                       R"(, "components": [{"type": "Timeline", )" + fields + "}]}]}");
    world().scenes().LoadSceneNow("T");
    crate = &GameObject::Find("Crate")->transform();
    gate = Named("Gate");
    director = Named("Director");
    timeline = director->GetComponent<Timeline>();
    // A failed `ASSERT_NE` leaves only this function; the calling test runs on.
    ASSERT_NE(timeline, nullptr);
  }
  GameObject* Named(const std::string& name) {
    for (GameObject* o : world().AllObjects()) {
      if (o->name == name) return o;
    }
    return nullptr;
  }
  // An empty result means the scene loaded, which fails the search for an expected error text.
  std::string LoadError(const std::string& fields) {
    try {
      Load(fields);
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "";
  }
  /// Frames of 0.25 s.
  void Quarters(int count) { Step(count, 0.25f); }

  engine::Transform* crate = nullptr;
  GameObject* gate = nullptr;
  GameObject* director = nullptr;
  Timeline* timeline = nullptr;
};

TEST_F(TimelineTest, PlaysItsTracksWhenActivatedThenEndsAndHoldsTheEndPose) {
  Load(R"("clipTracks": [{"target": "crate", "clips": [{"clip": "asset:clips/Slide", "start": 1}]}],
          "activationTracks": [{"target": "gate", "ranges": [{"start": 0, "end": 1.5}]}],
          "signals": [{"time": 0, "call": )" +
       Note("start") + R"(}, {"time": 1.5, "call": )" + Note("mid") + R"(}, {"time": 3, "call": )" +
       Note("end") + R"(}], "onEnded": )" + Note("ended"));
  // The clip starts at 1 and lasts 2 s; the signal at 3 and the range to 1.5 do not reach further.
  EXPECT_FLOAT_EQ(timeline->length(), 3) << "the clip's end";
  Quarters(2);
  EXPECT_TRUE(Journal().empty()) << "nothing plays before the object is activated";
  EXPECT_FALSE(gate->activeSelf());

  const int activated = engine::Time::frameCount();
  director->SetActive(true);
  EXPECT_TRUE(timeline->playing());
  Quarters(1);  // 0.25 s
  EXPECT_TRUE(gate->activeSelf());
  EXPECT_FLOAT_EQ(crate->localPosition().x, 5) << "no clip covers the time yet: nothing written";
  // Six quarters in, the clip has run 0.5 s, so x is 0.5: the curve replaces the 5 rather than
  // adding to it.
  Quarters(5);  // 1.5 s
  EXPECT_NEAR(crate->localPosition().x, 0.5f, 1e-4f);
  EXPECT_FALSE(gate->activeSelf()) << "the range ended";
  gate->SetActive(true);
  Quarters(2);  // 2 s
  EXPECT_TRUE(gate->activeSelf()) << "the track writes only when its own decision changes";
  Quarters(4);  // 3 s, then past the end
  EXPECT_FALSE(timeline->playing());
  EXPECT_TRUE(timeline->ended());
  EXPECT_NEAR(crate->localPosition().x, 2, 1e-4f) << "the end pose stays";

  // Steps are counted from the activation, 0.25 s each: "mid" at 1.5 s is step 6, the clip's
  // "half" at 1 + 1 s is step 8, and the last signal at 3 s is step 12, written before "ended".
  const auto at = [&](int quarters, const char* text) {
    return std::to_string(activated + quarters) + ":" + text;
  };
  EXPECT_EQ(Journal(), (std::vector<std::string>{at(1, "start"), at(6, "mid"), at(8, "half"), at(12, "end"),
                                                 at(12, "ended")}));
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(TimelineTest, AFrameThatSkipsPastAClipWritesItsEndAndFiresWhatItPassed) {
  Load(R"("duration": 3, "clipTracks": [{"target": "crate", "clips": [
          {"clip": "asset:clips/Slide", "duration": 1}]}])",
       true);
  // One frame jumps from 0 to 1.5 s, over the clip's whole second. x is 1, not 1.5, and the event
  // at exactly 1 s still fires.
  Step(1, 1.5f);
  EXPECT_NEAR(crate->localPosition().x, 1, 1e-4f) << "cut at its duration, shown at its end";
  ASSERT_EQ(Journal().size(), 1u);
  EXPECT_TRUE(Journal()[0].ends_with(":half"));
  // Moved by hand to show that the track does not write its end value again; the timeline's own 3
  // s keep it playing at 2 s.
  crate->SetLocalPosition({7, 0, 0});
  Step(1, 0.5f);
  EXPECT_FLOAT_EQ(crate->localPosition().x, 7) << "after the clip the track writes nothing";
  EXPECT_TRUE(timeline->playing());
}

TEST_F(TimelineTest, LoopingFiresEachPassesSignalsAndNeverEnds) {
  struct Case {
    float frame;
    int frames;
    std::vector<std::string> notes;
  };
  // Five quarters reach 1.25 s, one full pass and the start of a second. The single 2.5 s frame
  // covers two full passes and the start of a third, so one frame has to fire five signals in
  // order.
  for (const Case& c :
       {Case{0.25f, 5, {"zero", "one", "zero"}}, Case{2.5f, 1, {"zero", "one", "zero", "one", "zero"}}}) {
    Restart();
    Journal().clear();
    Load(R"("loop": true, "duration": 1, "signals": [{"time": 0, "call": )" + Note("zero") +
             R"(}, {"time": 1, "call": )" + Note("one") + "}]",
         true);
    Step(c.frames, c.frame);
    std::vector<std::string> notes;
    for (const std::string& line : Journal()) notes.push_back(line.substr(line.find(':') + 1));
    EXPECT_EQ(notes, c.notes) << c.frame;
    EXPECT_TRUE(timeline->playing());
    EXPECT_FALSE(timeline->ended());
    EXPECT_LT(timeline->time(), 1);
  }
}

TEST_F(TimelineTest, PlayPauseAndStopAreOperationsThatSignalsCall) {
  // "Second" waits to be played; the director plays, pauses, resumes, stops
  // and replays it. It updates before the director, so it first moves in
  // the frame after a call.
  Load(R"("signals": [
            {"time": 0.5, "call": [{"target": "second#Timeline", "operation": "Play"}]},
            {"time": 1, "call": [{"target": "second#Timeline", "operation": "Pause"}]},
            {"time": 1.5, "call": [{"target": "second#Timeline", "operation": "Play"}]},
            {"time": 2, "call": [{"target": "second#Timeline", "operation": "Stop"}]},
            {"time": 2.5, "call": [{"target": "second#Timeline", "operation": "Play"}]}])",
       false,
       R"({"name": "Second", "id": "second", "components": [{"type": "Timeline", "playOnEnable": false,
            "clipTracks": [{"target": "crate", "clips": [{"clip": "asset:clips/Slide"}]}],
            "onEnded": )" +
           Note("second ended") + "}]},");
  Timeline* second = GameObject::Find("Second")->GetComponent<Timeline>();
  director->SetActive(true);
  Quarters(1);
  EXPECT_FALSE(second->playing()) << "playOnEnable false waits";
  // The second timeline moves in the frames at 0.75 and 1 s, before the pause call in the latter,
  // so it holds 0.5 s.
  Quarters(5);  // played at 0.5, paused at 1, resumed at 1.5
  EXPECT_EQ(second->state(), Timeline::State::Playing);
  EXPECT_FLOAT_EQ(second->time(), 0.5f) << "the pause held its time";
  // It moves twice more, to 1 s, before the stop sets its time to 0, so the crate stays at 1.
  Quarters(2);  // stopped at 2
  EXPECT_EQ(second->state(), Timeline::State::Stopped);
  EXPECT_FLOAT_EQ(second->time(), 0);
  EXPECT_NEAR(crate->localPosition().x, 1, 1e-4f) << "a stop reverts nothing";
  // Called at 2.5 s, it needs eight more frames for its 2 s, which are the last eight of these
  // ten.
  Quarters(10);  // played again from 0 at 2.5, to its end
  EXPECT_TRUE(second->ended());
  EXPECT_FALSE(timeline->playing()) << "the director ended at its last signal";
  EXPECT_NEAR(crate->localPosition().x, 2, 1e-4f);
  int endings = 0;
  for (const std::string& line : Journal()) endings += line.ends_with(":second ended") ? 1 : 0;
  EXPECT_EQ(endings, 1) << "a stop is not an end";

  // Activated again, the director plays from the start; deactivated, it stops.
  director->SetActive(false);
  director->SetActive(true);
  EXPECT_TRUE(timeline->playing());
  Quarters(1);
  EXPECT_FLOAT_EQ(timeline->time(), 0.25f);
  director->SetActive(false);
  EXPECT_EQ(timeline->state(), Timeline::State::Stopped);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

// `name` becomes part of the test's name, so it must be unique and of letters, digits or
// underscores; `where` is a piece of the expected message.
struct LoadErrorCase {
  const char* name;
  const char* fields;
  const char* where;
};

class TimelineLoadError : public TimelineTest, public testing::WithParamInterface<LoadErrorCase> {};

TEST_P(TimelineLoadError, NamesTheFileAndThePlace) {
  const std::string error = LoadError(GetParam().fields);
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
}

// The gate in the last case has no journal component to take the clip's "Note" event, and the
// error names the event in the clip's file instead of a place in the scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineLoadError,
    testing::Values(
        LoadErrorCase{"TrackWithoutTarget", R"("clipTracks": [{"clips": []}])",
                      "scenes/T.json /objects/2/components/0/clipTracks/0/target: required"},
        LoadErrorCase{"ClipWithoutClip", R"("clipTracks": [{"target": "crate", "clips": [{"start": 1}]}])",
                      "/clipTracks/0/clips/0/clip: required"},
        LoadErrorCase{
            "NegativeStart",
            R"("clipTracks": [{"target": "crate", "clips": [{"clip": "asset:clips/Slide", "start": -1}]}])",
            "/clipTracks/0/clips/0/start: \"start\" must not be negative"},
        LoadErrorCase{
            "ZeroDuration",
            R"("clipTracks": [{"target": "crate", "clips": [{"clip": "asset:clips/Slide", "duration": 0}]}])",
            "/clipTracks/0/clips/0/duration: \"duration\" must be above 0"},
        LoadErrorCase{"RangeEndingBeforeItStarts",
                      R"("activationTracks": [{"target": "gate", "ranges": [{"start": 2, "end": 1}]}])",
                      "/activationTracks/0/ranges/0/end: the range ends"},
        LoadErrorCase{"NegativeSignal", R"("signals": [{"time": -0.5}])", "/signals/0/time:"},
        LoadErrorCase{"ClipPathBelowTheTarget",
                      R"("clipTracks": [{"target": "gate", "clips": [{"clip": "asset:clips/Slide"}]}])",
                      "Slide.json /events/0/function"}),
    [](const testing::TestParamInfo<LoadErrorCase>& info) { return info.param.name; });

}  // namespace
