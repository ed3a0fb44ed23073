// The Level1 demo scene replayed headless from its three recordings, after
// its opening flight over the level (3 s, while a gate holds the pastry): a press
// in time lowers the drawbridge and the pastry rolls on past the finish into
// the slot machine, which holds it with the camera on its close-up; a
// press too late costs a life and the next one crosses; five deaths at the
// first checkpoint ask for help, and the skip leads to the second one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/timeline.hpp"
#include "engine/app/source_tree.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/decoration/slot_machine.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/way_point_area.hpp"

namespace {

using Oskavel::TumboKruffel::Base;
using Oskavel::TumboKruffel::CameraFollow;

// Recordings are replayed against tables of expected moments, with two further tests for the
// opening flight and the skip. `Level1` builds a world on one recording and advances it a sixtieth
// of a second at a time, keeping the log from the load on. A `Story` lists marks in frame order;
// the parameterised test walks them while it plays, then compares the filtered log and the camera
// with the story's end. Positions are compared loosely, while checkpoint, deaths, visibility and
// parent must match exactly. `Any` leaves the bridge unchecked at a mark.
enum class Bridge { Any, Up, Down };

/// The pastry at one frame of a replay.
struct Mark {
  // Must rise strictly from mark to mark: the test waits for one mark at a time, so an earlier or
  // repeated frame would block it and those after it.
  int frame;
  engine::Vector3 at;
  const char* checkpoint;
  // Falls back to 0 at a new checkpoint: in the respawn story it is 1 at frame 550 and 0 at 840,
  // past Checkpoint 2.
  int deaths;
  bool visible = true;
  /// A child of the lift.
  bool carried = false;
  Bridge bridge = Bridge::Any;
};

struct Story {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* recording;
  int frames;
  std::vector<Mark> marks;
  /// Every "Enter waypoint ", "Respawn on ", "Press " and "Base " line, in order.
  std::vector<std::string> log;
  float cameraSizeAtEnd;
  float widestCameraSize;
};

// Picks by the start of the line, so other logging can change freely, while a new line with one of
// these starts would break the expected stories.
bool StoryLine(const std::string& text) {
  for (const char* prefix : {"Enter waypoint ", "Respawn on ", "Press ", "Base "}) {
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

/// The level loaded with a recording, at the recording's screen size.
class Level1 {
 public:
  // The order matters: the input source is in place before the scene loads, and the pointers are
  // taken from the loaded scene. They belong to the world and end with it.
  explicit Level1(const char* recording) {
    engine::Screen::SetSize(1280, 720);
    _world = std::make_unique<engine::World>(engine::WorldSettings{.contentRoot = engine::DemoContentDir()});
    _world->GetSystem<engine::InputSystem>()->SetSource(
        std::make_unique<engine::RecordingInputSource>(engine::DemoContentDir() / "recordings" / recording));
    _world->scenes().LoadSceneNow("Level1");
    pastry = Base::instance();
    plank = engine::GameObject::Find("Plank");
    lift = engine::GameObject::Find("Lift");
  }
  ~Level1() {
    // The world goes while the log capture still lives; then the screen size is set again, as it
    // is shared state that outlasts this object.
    _world.reset();
    engine::Screen::SetSize(800, 600);
  }
  Level1(const Level1&) = delete;
  Level1& operator=(const Level1&) = delete;

  void Frame() {
    // A fixed step instead of the real clock, so frame numbers stand for set times: 180 frames are
    // 3 s.
    _world->Frame(1.0f / 60.0f);
    ++frame;
  }
  [[nodiscard]] engine::Vector3 position() const { return pastry->transform().position(); }
  [[nodiscard]] std::string checkpoint() const {
    const auto* current = pastry->LastWaypoint();
    return current != nullptr ? current->name() : "none";
  }
  [[nodiscard]] engine::Vector3 SpawnOf(const char* checkpoint) const {
    return engine::GameObject::Find(checkpoint)
        ->GetComponent<Oskavel::TumboKruffel::WayPoint_Area>()
        ->respawnPosition->transform()
        .position();
  }
  [[nodiscard]] std::vector<std::string> StoryLines() const {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.Lines()) {
      if (StoryLine(line.text)) lines.push_back(line.text);
    }
    return lines;
  }

  engine::LogCapture log;
  Base* pastry = nullptr;
  engine::GameObject* plank = nullptr;
  engine::GameObject* lift = nullptr;
  int frame = 0;

 private:
  std::unique_ptr<engine::World> _world;
};

std::vector<std::string> Repeat(std::vector<std::string> head, const std::vector<std::string>& part,
                                int times) {
  for (int i = 0; i < times; ++i) head.insert(head.end(), part.begin(), part.end());
  return head;
}

// These lists stand above `kStories`, which copies them while the globals are initialised from top
// to bottom. A respawn logs the checkpoint's entry again, hence the second line.
const std::vector<std::string> kRespawnAtOne = {"Respawn on Checkpoint 1", "Enter waypoint Checkpoint 1"};
const std::vector<std::string> kFromTheBridgeOn = {
    "Enter waypoint Checkpoint 2", "Base Pastry is Parented by Lift", "Base Pastry is released by Lift Top",
    "Enter waypoint Finish"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Marks give frame, position, checkpoint, deaths, visible, carried and bridge, with the defaults
// for what is left out. In the late press story the bridge is down at frame 500, but the pastry is
// already hidden below the edge. Its log has nine lines: entry and press, two for the respawn, the
// second press and the four from the bridge on. Without a press, five deaths give five respawns,
// and the last mark shows the pastry back with all five still counted.
const Story kStories[] = {
    {"PressedInTime",
     "level1_end.json",
     1260,
     {{280, {-7.9f, 3.15f, 0}, "Checkpoint 1", 0, true, false, Bridge::Up},
      {410, {4.1f, 0.5f, 0}, "Checkpoint 1", 0, true, false, Bridge::Down},
      {480, {11.8f, 0.1f, 0}, "Checkpoint 2", 0},
      {600, {21.25f, 0.2f, 0}, "Checkpoint 2", 0, true, true},
      {700, {21.5f, 2.8f, 0}, "Checkpoint 2", 0},
      {1260, {45.6f, 1.5f, 0}, "Finish", 0}},
     Join({"Enter waypoint Checkpoint 1", "Press PushButton"}, kFromTheBridgeOn),
     2.4f,
     6},
    {"PressedTooLateThenInTime",
     "level1_respawn.json",
     1620,
     {{450, {8.3f, -0.2f, 0}, "Checkpoint 1", 0, true, false, Bridge::Up},
      {500, {8.2f, -1.7f, 0}, "Checkpoint 1", 1, false, false, Bridge::Down},
      {550, {-10.8f, 4.1f, 0}, "Checkpoint 1", 1},
      {840, {12.2f, 0, 0}, "Checkpoint 2", 0, true, false, Bridge::Down},
      {1620, {45.6f, 1.5f, 0}, "Finish", 0}},
     Join(Join({"Enter waypoint Checkpoint 1", "Press PushButton"}, kRespawnAtOne),
          Join({"Press PushButton"}, kFromTheBridgeOn)),
     2.4f,
     6},
    {"NeverPressed",
     "level1_help.json",
     2040,
     {{500, {8.2f, -1.7f, 0}, "Checkpoint 1", 1, false, false, Bridge::Up},
      {840, {8.2f, -1.7f, 0}, "Checkpoint 1", 2, false},
      {1200, {8.2f, -1.7f, 0}, "Checkpoint 1", 3, false},
      {1560, {8.2f, -1.7f, 0}, "Checkpoint 1", 4, false},
      {1930, {8.2f, -1.7f, 0}, "Checkpoint 1", 5, false},
      {1970, {-10.8f, 4.15f, 0}, "Checkpoint 1", 5}},
     Repeat({"Enter waypoint Checkpoint 1"}, kRespawnAtOne, 5),
     4.5f,
     4.5f},
};

class Level1Story : public testing::TestWithParam<Story> {};

TEST_P(Level1Story, ThePastryFollowsTheRecordedStory) {
  const Story& story = GetParam();
  Level1 level(story.recording);
  CameraFollow* camera = CameraFollow::Instance();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->main(), nullptr);
  EXPECT_EQ(camera->target.Get(), &level.pastry->transform()) << "the level camera follows the pastry";
  float widest = 0;
  auto mark = story.marks.begin();
  while (level.frame < story.frames) {
    level.Frame();
    // Measured ahead of the `continue`, so frames without a mark count as well.
    widest = std::max(widest, camera->main()->orthographicSize);
    // Checked on all frames, so help must come with the fifth death and go when the count is
    // reset.
    EXPECT_EQ(level.pastry->isHelpRequiered(), level.pastry->deathSinceLastSpawn() >= 5) << level.frame;
    if (mark == story.marks.end() || level.frame != mark->frame) continue;
    SCOPED_TRACE(testing::Message() << "frame " << mark->frame);
    const engine::Vector3 at = level.position();
    EXPECT_NEAR(at.x, mark->at.x, 0.3f);
    EXPECT_NEAR(at.y, mark->at.y, 0.3f);
    EXPECT_EQ(level.checkpoint(), mark->checkpoint);
    EXPECT_EQ(level.pastry->deathSinceLastSpawn(), mark->deaths);
    EXPECT_EQ(level.pastry->renderer->enabled(), mark->visible);
    EXPECT_EQ(level.pastry->transform().parent() == &level.lift->transform(), mark->carried);
    // The body is kinematic both on the lift and while hidden after a death: so at frame 600 of
    // the first story, and dynamic again at 700.
    EXPECT_EQ(level.pastry->rigidbody()->isKinematic, mark->carried || !mark->visible);
    // The plank stands up at the far edge, or lies across the gap.
    const float plank = level.plank->transform().position().y;
    if (mark->bridge == Bridge::Up) {
      EXPECT_GT(plank, 1.5f);
    }
    if (mark->bridge == Bridge::Down) {
      EXPECT_LT(plank, 0);
    }
    ++mark;
  }
  // Catches a mark beyond `frames` or out of order, which would otherwise be skipped silently.
  EXPECT_EQ(mark, story.marks.end()) << "every mark was reached";
  EXPECT_EQ(level.StoryLines(), story.log);
  EXPECT_NEAR(camera->main()->orthographicSize, story.cameraSizeAtEnd, 0.05f);
  EXPECT_NEAR(widest, story.widestCameraSize, 0.05f);
  // An anchored camera is measured against the close-up; a following one against the pastry plus
  // the offset, with 1.5 units of slack for its lag.
  if (camera->_anchoredTo.Get() != nullptr) {
    // The pastry waits at the slot machine past the finish, the camera on its close-up.
    const engine::GameObject* closeUp = engine::GameObject::Find("Close Up");
    ASSERT_NE(closeUp, nullptr);
    EXPECT_NEAR(camera->transform().position().x, closeUp->transform().position().x, 0.1f);
  } else {
    const engine::Vector3 goal = level.position() + camera->offset;
    EXPECT_LT(std::fabs(camera->transform().position().x - goal.x), 1.5f) << "the camera keeps up";
  }
  EXPECT_FALSE(level.log.ContainsError("")) << level.log.Text();
}

INSTANTIATE_TEST_SUITE_P(Recordings, Level1Story, testing::ValuesIn(kStories),
                         [](const testing::TestParamInfo<Story>& info) { return info.param.name; });

TEST(Level1Opening, TheCameraFliesInFromTheFinishWhileAGateHoldsThePastry) {
  Level1 level("level1_end.json");
  CameraFollow* camera = CameraFollow::Instance();
  engine::GameObject* gate = engine::GameObject::Find("Start Gate");
  auto* opening = engine::FindObjectOfType<engine::Timeline>();
  ASSERT_TRUE(camera && gate && opening);
  const engine::Vector3 spawn = level.position();
  float previousX = 1e9f;
  // 175 frames are about 2.92 s and 185 about 3.08 s, so the two stops lie on either side of the
  // flight's end at 3 s.
  while (level.frame < 175) {
    level.Frame();
    const float x = camera->transform().position().x;
    // At frame 30 the comparison is with frame 29, as `previousX` is kept from the first frame on;
    // its start value is not compared.
    if (level.frame >= 30) {
      EXPECT_LE(x, previousX) << level.frame << ": the camera flies back towards the start";
    }
    previousX = x;
    if (level.frame == 20) {
      EXPECT_GT(x, 38) << "over the finish";
    }
  }
  EXPECT_FALSE(camera->enabled()) << "the flight, not the follow, moves the camera";
  EXPECT_TRUE(gate->activeSelf());
  EXPECT_NEAR(level.position().x, spawn.x, 0.1f) << "held at the start";
  while (level.frame < 185) level.Frame();
  EXPECT_TRUE(opening->ended());
  EXPECT_FALSE(gate->activeSelf());
  EXPECT_TRUE(camera->enabled());
  EXPECT_NEAR(camera->transform().position().x, spawn.x + camera->offset.x, 0.1f)
      << "the flight ends where the follow starts";
  while (level.frame < 240) level.Frame();
  EXPECT_GT(level.position().x, spawn.x + 0.5f) << "the pastry rolls once the gate is gone";
  EXPECT_FALSE(level.log.ContainsError("")) << level.log.Text();
}

TEST(Level1Help, TheSkipAfterFiveDeathsRespawnsAtTheSecondCheckpoint) {
  Level1 level("level1_help.json");
  while (level.frame < 1980) level.Frame();
  ASSERT_TRUE(level.pastry->isHelpRequiered());
  // Called directly rather than through a button. The checkpoint and the help flag must change
  // before another frame is played, while the respawn gets up to 90.
  level.pastry->GoToNextSpawn();
  EXPECT_EQ(level.checkpoint(), "Checkpoint 2");
  EXPECT_FALSE(level.pastry->isHelpRequiered());
  // Stops at the frame that logs the respawn, so the position is read before the pastry has rolled
  // away.
  for (int i = 0; i < 90 && !level.log.Contains("Respawn on Checkpoint 2"); ++i) level.Frame();
  ASSERT_TRUE(level.log.Contains("Respawn on Checkpoint 2"));
  const engine::Vector3 spawn = level.SpawnOf("Checkpoint 2");
  EXPECT_NEAR(level.position().x, spawn.x, 0.1f);
  EXPECT_NEAR(level.position().y, spawn.y, 0.1f);
  EXPECT_EQ(level.pastry->deathSinceLastSpawn(), 0) << "the skip is not a counted death";
  for (int i = 0; i < 120; ++i) level.Frame();
  EXPECT_GT(level.position().x, spawn.x + 1) << "the pastry rolls on from there";
  EXPECT_EQ(level.checkpoint(), "Checkpoint 2");
}

}  // namespace
