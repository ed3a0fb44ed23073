// The Level3 demo scene replayed headless from its recordings: a finger turns
// the knob that sets the belt going, pulls the lever that sinks the gate,
// slides the blue block aside and lifts the red one, and taps the switch that
// sets the shutter's clip running; the pastry gets through each and reaches
// the end zone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/animation/legacy_animation.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/contraptions/linear_nob_emitter.hpp"
#include "game/contraptions/nob_emitter.hpp"
#include "game/contraptions/puzzle_linear_drag.hpp"
#include "game/contraptions/switch_emitter.hpp"
#include "game/mechanisms/belt.hpp"
#include "game/mechanisms/scrolling_uvs.hpp"
#include "game/pastry/base.hpp"
#include "game/pastry/way_point_area.hpp"
#include "support/demo_run.hpp"
#include "support/offscreen.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace Oskavel::TumboKruffel;

template <class T>
T* Find(const char* object) {
  GameObject* o = GameObject::Find(object);
  return o != nullptr ? o->GetComponent<T>() : nullptr;
}

/// The level as the recording leaves it at one frame.
struct Mark {
  int frame;
  /// The pastry, within 0.5 of this.
  engine::Vector2 at;
  float belt;
  float lever;
  bool doorDown;
  float blockB;
  float blockA;
  int switchState;
  const char* checkpoint;
};

struct Story {
  const char* name;
  const char* recording;
  std::vector<Mark> marks;
  /// Every "Press " and "Release " line, in order.
  std::vector<std::string> touches;
};

const std::vector<Mark> kToTheBlocks = {
    // Before the knob; on the belt; waiting at the gate; the gate down.
    {55, {-10, 4}, 0, 0, false, -1.5f, -2.9f, 0, "Start"},
    {200, {-5.6f, 4}, 2, 0, false, -1.5f, -2.9f, 0, "Start"},
    {555, {-5.35f, 1.27f}, 2, 0, false, -1.5f, -2.9f, 0, "Start"},
    {660, {-6.1f, 1.17f}, 2, 100, true, -1.5f, -2.9f, 0, "Start"},
    // Waiting at the red block.
    {1195, {-3, -3.4f}, 2, 100, true, -1.5f, -2.9f, 0, "Start"}};

/// `head` followed by `more`.
template <class T>
std::vector<T> Then(std::vector<T> head, const std::vector<T>& more) {
  head.insert(head.end(), more.begin(), more.end());
  return head;
}

const std::vector<std::string> kKnobAndLever = {"Press Knob", "Release Knob", "Press Lever", "Release Lever"};
const std::vector<std::string> kBlocks = {"Press Block B", "Release Block B", "Press Block A",
                                          "Release Block A"};

const Story kStories[] = {
    {"InOrder", "level3_end.json",
     Then(kToTheBlocks,
          {// Blocks moved, through; waiting at the shutter; in the end zone.
           {1380, {-1.7f, -3.53f}, 2, 100, true, -4, -1.35f, 0, "Start"},
           {1555, {3.3f, -4.03f}, 2, 100, true, -4, -1.35f, 0, "Start"},
           {2040, {11.3f, -4.83f}, 2, 100, true, -4, -1.35f, 1, "Finish"}}),
     Then(kKnobAndLever, kBlocks)},
    {"RedBlockFirst", "level3_blocked.json",
     Then(kToTheBlocks,
          {// The red block tried first rises only until it meets the blue one.
           {1250, {-3, -3.4f}, 2, 100, true, -1.5f, -2.85f, 0, "Start"},
           {1440, {-1.7f, -3.53f}, 2, 100, true, -4, -1.35f, 0, "Start"},
           {1615, {3.3f, -4.03f}, 2, 100, true, -4, -1.35f, 0, "Start"},
           {2100, {11.3f, -4.83f}, 2, 100, true, -4, -1.35f, 1, "Finish"}}),
     Then(Then(kKnobAndLever, {"Press Block A", "Release Block A"}), kBlocks)},
};

class Level3 : public testing::TestWithParam<Story> {};

TEST_P(Level3, TheRecordingPlaysTheLevelThroughToTheEnd) {
  const Story& story = GetParam();
  engine::LogCapture log;
  tumbo_test::DemoRun run("Level3", story.recording);
  Base* pastry = Base::instance();
  auto* knob = Find<Nob_Emitter>("Knob");
  auto* belt = Find<Belt>("Belt");
  auto* surface = Find<ScrollingUVs>("Belt Surface");
  auto* lever = Find<LinearNob_Emitter>("Lever");
  auto* blockA = Find<Puzzle_LinearDrag>("Block A");
  auto* blockB = Find<Puzzle_LinearDrag>("Block B");
  auto* toggle = Find<Switch_Emitter>("Switch");
  auto* shutter = Find<engine::Animation>("Shutter");
  auto* lamp = Find<engine::Animator>("Switch Lamp");
  GameObject* door = GameObject::Find("Door");
  ASSERT_TRUE(pastry && knob && belt && surface && lever && blockA && blockB && toggle && shutter && lamp &&
              door);
  int frame = 0;
  for (const Mark& mark : story.marks) {
    run.Step(mark.frame - frame);
    frame = mark.frame;
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const Vector3 at = pastry->transform().position();
    EXPECT_NEAR(at.x, mark.at.x, 0.5f);
    EXPECT_NEAR(at.y, mark.at.y, 0.5f);
    EXPECT_NEAR(belt->speed, mark.belt, 1e-4f);
    EXPECT_NEAR(surface->speedCoef, mark.belt, 1e-4f) << "the belt's texture scrolls with it";
    EXPECT_NEAR(lever->nobValue, mark.lever, 1e-3f);
    EXPECT_EQ(door->transform().position().y < 0, mark.doorDown);
    EXPECT_NEAR(blockB->transform().position().x, mark.blockB, 1e-3f);
    EXPECT_NEAR(blockA->transform().position().y, mark.blockA, 1e-3f);
    EXPECT_EQ(toggle->_currentState, mark.switchState);
    EXPECT_EQ(lamp->GetInteger("State"), mark.switchState);
    EXPECT_EQ(lamp->GetBool("On"), mark.switchState == 1);
    EXPECT_EQ(shutter->defaultState()->speed, mark.switchState == 1 ? 1.0f : 0.0f);
    const WayPoint_Area* checkpoint = pastry->LastWaypoint();
    EXPECT_EQ(checkpoint != nullptr ? checkpoint->name() : "none", mark.checkpoint);
  }
  // The knob turned 24 records of 10 degrees, each clamped to 7, at 1.5 per
  // degree per second; the belt took the same change, capped at its 2.
  EXPECT_NEAR(knob->nobValue, 24 * 7 * 1.5f / 60, 1e-3f);
  EXPECT_LT(surface->GetComponent<engine::Renderer>()->materials()[0]->GetTextureOffset("_MainTex").x, -1)
      << "the stripes ran with the belt";
  // Snapped onto the half-unit grid of the puzzle's frame, flush at the stops.
  EXPECT_EQ(blockB->transform().localPosition(), Vector3(-4, -1.35f, 0));
  EXPECT_EQ(blockA->transform().localPosition().x, -2.0f);
  std::vector<std::string> touches;
  for (const engine::LogLine& line : log.Lines()) {
    if (line.text.starts_with("Press ") || line.text.starts_with("Release ")) touches.push_back(line.text);
  }
  EXPECT_EQ(touches, story.touches);
  EXPECT_EQ(log.Count("Enter waypoint Finish"), 1);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Recordings, Level3, testing::ValuesIn(kStories),
                         [](const testing::TestParamInfo<Story>& info) { return info.param.name; });

/// Pixels of `color` in the box of `radius` around screen pixel (x, y).
int PixelsNear(const engine::Bitmap& picture, int x, int y, int radius, engine::Color32 color) {
  int n = 0;
  for (int j = y - radius; j <= y + radius; ++j) {
    for (int i = x - radius; i <= x + radius; ++i) n += support::PixelIs(picture, i, j, color) ? 1 : 0;
  }
  return n;
}

// With the debug lines on (`tumbo --debug`), the pictures show where the
// finger meets the lever's plane and the sliding block's, and the block's
// stops.
TEST(Level3Pictures, TheDebugLinesOfTheLeverAndTheBlocksShow) {
  TUMBO_REQUIRE_GL(display, 1280, 720);
  tumbo_test::DemoRun run("Level3", "level3_end.json");
  run.world().GetSystem<engine::RenderSystem>()->SetDebugLinesShown(true);
  // The lever's finger at frame 572 (12 moves of 6 pixels), shown in 573.
  run.Step(573);
  EXPECT_GE(PixelsNear(display->ReadPixels(), 223, 481, 16, {255, 255, 255, 255}), 20) << "a white cross";
  // Block B's finger, 10 moves left of its press at (563, 291), in 1210.
  run.Step(1210 - 573);
  const engine::Bitmap picture = display->ReadPixels();
  EXPECT_GE(PixelsNear(picture, 503, 291, 16, {0, 255, 0, 255}), 20) << "green crosses";
  EXPECT_GE(PixelsNear(picture, 500, 291, 64, {0, 255, 255, 255}), 100) << "a cyan line between the stops";
}

}  // namespace
