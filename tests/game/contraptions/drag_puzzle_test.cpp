/*
 * Checks a puzzle piece that a finger drags along one axis until a neighbour stops it. Finger
 * paths are written in world units, turned into pixels and played frame by frame to the touch
 * manager, which passes press, drag and release on to the piece. The tests then read the piece's
 * position, its log lines, the selectors it fires and its debug lines. A test places its boxes and
 * runs a Step before the first touch; the piece looks for its stops again at each press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/render_system.hpp"
#include "game/contraptions/puzzle_linear_drag.hpp"
#include "game/pastry/pastry_fixture.hpp"
#include "support/touch_fixture.hpp"

namespace {

using engine::InputEvent;
using engine::InputRecording;
using engine::Vector2;
using engine::Vector3;
using Oskavel::Tools::TouchEventManager;
using Oskavel::TumboKruffel::Puzzle_LinearDrag;

/// Pieces and walls are unit boxes on the x axis at z = 0; the camera looks
/// along +Z, so a finger's ray meets the touch plane facing it.
class DragPuzzle : public tumbo_test::TouchTest {
 protected:
  // Made in the constructor so that the touch manager is there before a test adds its first piece.
  DragPuzzle() { Manager(TouchEventManager::TouchRange::Dimension_3); }

  // The touch axis points back at the camera. A test may still change the axes after this call,
  // before its first Step.
  Puzzle_LinearDrag* Piece(const char* name, float x, Vector3 size = {1, 1, 1}) {
    engine::GameObject* o = Box(name, {x, 0, 0});
    o->GetComponent<engine::BoxCollider>()->size = size;
    auto* piece = o->AddComponent<Puzzle_LinearDrag>();
    piece->axisOfTranslation = {1, 0, 0};
    piece->axisOfTouch = {0, 0, -1};
    return piece;
  }
  // A wall at 2 has its near face at 1.5, so a piece of length 1 comes to rest against it with its
  // centre at 1.
  void Walls(const std::vector<float>& xs) {
    for (float x : xs) Box("Wall", {x, 0, 0});
  }
  /// Finger `finger` down on the first point, one move per frame through the
  /// others, up in the frame after; the frames played.
  void Drag(const std::vector<Vector2>& path, int finger = 5) {
    // Point i of the path plays in frame i. With three points the finger goes down in frame 0,
    // moves in 1 and 2 and lifts in 3; five frames are played, one more than the records fill. The
    // path needs at least one point.
    InputRecording r;
    r.Add(0, InputEvent::TouchDown(finger, Pixel({path[0], 0})));
    for (size_t i = 1; i < path.size(); ++i) {
      r.Add(static_cast<int>(i), InputEvent::TouchMove(finger, Pixel({path[i], 0})));
    }
    r.Add(static_cast<int>(path.size()), InputEvent::TouchUp(finger));
    Play(r, static_cast<int>(path.size()) + 2);
  }
  static float X(const Puzzle_LinearDrag* piece) { return piece->transform().position().x; }
};

struct DragCase {
  const char* name;
  std::vector<float> walls;
  /// The finger's path in world x, y; the press is on the piece at 0.
  std::vector<Vector2> path;
  // Where the piece must end up on the x axis.
  float x;
  // The default faces the camera, so a row names this axis only to turn the touch plane away.
  Vector3 axisOfTouch{0, 0, -1};
};

class DragAlongTheAxis : public DragPuzzle, public testing::WithParamInterface<DragCase> {};

TEST_P(DragAlongTheAxis, FollowsTheFingerBetweenItsStops) {
  const DragCase& c = GetParam();
  Walls(c.walls);
  Puzzle_LinearDrag* piece = Piece("Piece", 0);
  piece->axisOfTouch = c.axisOfTouch;
  Step();
  Drag(c.path);
  EXPECT_NEAR(X(piece), c.x, 1e-3f);
  EXPECT_EQ(piece->transform().position().y, 0.0f);
  EXPECT_FALSE(piece->_isDragEnable);
  EXPECT_EQ(log.Count("Press Piece"), 1);
  EXPECT_EQ(log.Count("Release Piece"), 1);
  // The piece listens for drags and releases only while it is held. A handler left behind would
  // let a later touch move it.
  EXPECT_TRUE(TouchEventManager::Instance()->OnDrag.empty());
  EXPECT_TRUE(TouchEventManager::Instance()->OnRelease.empty());
}

// Moves count from the finger's last point, not from the press. In FingerComingBackFromPastAStop
// the move to 3 stops the piece at 1, and the way back from 3 to 2.5 takes it to 0.5; measured
// from the press it would still be at 1. A side without an obstacle has its stop at the piece's
// own position, so a lone wall at 2 gives no way towards minus.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragAlongTheAxis,
    testing::Values(
        // Walls 3 apart around a piece of length 1: it slides 2 units.
        DragCase{"ToThePlusStop", {-2, 2}, {{0, 0}, {0.5f, 0}, {1, 0}}, 1},
        DragCase{"ToTheMinusStop", {-2, 2}, {{0, 0}, {-0.5f, 0}, {-1, 0}}, -1},
        DragCase{"OnlyTheMoveAlongTheAxisCounts", {-2, 2}, {{0, 0}, {0.5f, 2}}, 0.5f},
        // One record past a stop puts the piece at the stop, not where it was.
        DragCase{"OvershootStopsFlush", {-2, 2}, {{0, 0}, {1.7f, 0}}, 1},
        DragCase{"FingerComingBackFromPastAStop", {-2, 2}, {{0, 0}, {3, 0}, {2.5f, 0}}, 0.5f},
        DragCase{"NoObstacleMeansNoWay", {2}, {{0, 0}, {-1, 0}}, 0},
        // A flush neighbour on one side and nothing on the other: both stops
        // are the piece's own position, and it stays.
        DragCase{"FlushAndOpen", {1}, {{0, 0}, {0.5f, 0}, {-0.5f, 0}}, 0},
        DragCase{"RayBehindTheTouchPlaneIsIgnored", {-2, 2}, {{0, 0}, {1, 0}}, 0, {0, 0, 1}}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(DragPuzzle, NeighboursAreStopsFoundAgainAtEachPress) {
  Walls({-2, 5});
  Puzzle_LinearDrag* a = Piece("A", 0);
  Puzzle_LinearDrag* b = Piece("B", 2);
  Step();
  // B at 2 stops A one length earlier, at 1.
  Drag({{0, 0}, {2, 0}});
  EXPECT_NEAR(X(a), 1, 1e-3f) << "flush against B";
  // A now stands flush at 1, so B has no way towards minus.
  Drag({{2, 0}, {0, 0}});
  EXPECT_NEAR(X(b), 2, 1e-3f) << "B is blocked by A";
  // The wall at 5 lets B go as far as 4.
  Drag({{2, 0}, {4, 0}});
  EXPECT_NEAR(X(b), 4, 1e-3f);
  // The press is at 1, where A now stands. With B at 4 the new stop is 3; stops kept from the
  // first press would hold A at 1.
  Drag({{1, 0}, {4, 0}});
  EXPECT_NEAR(X(a), 3, 1e-3f) << "the stop moved with B";
}

TEST_F(DragPuzzle, AnotherFingerNeitherMovesNorReleasesTheHeldPiece) {
  Walls({-2, 2});
  Puzzle_LinearDrag* piece = Piece("Piece", 0);
  Step();
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, Pixel({0, 0, 0})));
  // The second finger lands at y = 3, clear of the piece, then moves and lifts while finger 5
  // stays down.
  r.Add(1, InputEvent::TouchDown(6, Pixel({0, 3, 0})));
  r.Add(2, InputEvent::TouchMove(6, Pixel({1, 3, 0})));
  r.Add(3, InputEvent::TouchUp(6));
  Play(r, 5);
  EXPECT_EQ(X(piece), 0.0f);
  EXPECT_TRUE(piece->_isDragEnable);
  // The first recording never lifts finger 5, so the hold carries over into this one, whose frames
  // count from 0 again.
  r = {};
  r.Add(0, InputEvent::TouchMove(5, Pixel({-0.5f, 0, 0})));
  Play(r, 2);
  EXPECT_NEAR(X(piece), -0.5f, 1e-3f);
}

TEST_F(DragPuzzle, CancelReleasesSnapsAndFiresTheSelectors) {
  Walls({-2, 2});
  Puzzle_LinearDrag* piece = Piece("Piece", 0);
  piece->snapOnRelease = true;
  auto* recorder = world().CreateGameObject("Recorder")->AddComponent<tumbo_test::Recorder>();
  // Builds a selector that makes the recorder note the given id, so that played shows which
  // selectors fired and in what order.
  const auto selector = [&](const char* id) {
    Oskavel::Tools::Selector s;
    s.controller = recorder;
    s.selectedValues = {{.selectedValue = id}};
    return s;
  };
  piece->onBeginDrag = {selector("begin")};
  piece->onEndDrag = {selector("end")};
  Step();
  InputRecording r;
  r.Add(0, InputEvent::TouchDown(5, Pixel({0, 0, 0})));
  r.Add(1, InputEvent::TouchMove(5, Pixel({0.3f, 0, 0})));
  Play(r, 3);
  EXPECT_NEAR(X(piece), 0.3f, 1e-3f);
  EXPECT_EQ(recorder->played, (std::vector<std::string>{"begin"}));
  // No finger is lifted here: pausing the manager alone has to end the drag, with the same snap
  // and end selector as a normal release.
  TouchEventManager::Instance()->Pause();
  EXPECT_FALSE(piece->_isDragEnable);
  // Doubled, 0.3 is 0.6, which rounds to 1 and halves to 0.5.
  EXPECT_EQ(X(piece), 0.5f);
  EXPECT_EQ(recorder->played, (std::vector<std::string>{"begin", "end"}));
  EXPECT_TRUE(TouchEventManager::Instance()->OnDrag.empty());
}

// The ray runs along the camera's view and shows as a point at most, so its
// point on the touch plane is crossed too, and the stops are joined.
TEST_F(DragPuzzle, EachDragRecordDrawsDebugLinesThatShowFromTheCamera) {
  auto* render = world().GetSystem<engine::RenderSystem>();
  render->SetDebugLinesShown(true);
  Walls({-2, 2});
  Piece("Piece", 0);
  Step();
  Drag({{0, 0}, {0.5f, 0}});
  const std::vector<engine::DebugLine>& lines = render->debugLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].color, engine::Color(0, 1, 0, 1));
  EXPECT_NEAR(lines[0].end.x, 0.5f, 1e-3f);
  EXPECT_EQ(lines[0].end.z, 0.0f) << "the ray ends on the touch plane";
  // Direction counts: the start must lie at from and the end at to, each within 0.001. The line
  // between the stops therefore has to run from the plus stop to the minus stop.
  const auto drawn = [&](engine::Color color, Vector3 from, Vector3 to) {
    return std::any_of(lines.begin(), lines.end(), [&](const engine::DebugLine& l) {
      return l.color == color && glm::distance(l.start, from) < 1e-3f && glm::distance(l.end, to) < 1e-3f;
    });
  };
  const engine::Color green{0, 1, 0, 1};
  const engine::Color cyan{0, 1, 1, 1};
  // The finger's cross reaches 0.25 to each side of its point at x = 0.5.
  EXPECT_TRUE(drawn(green, {0.25f, 0, 0}, {0.75f, 0, 0})) << "across the finger's point";
  EXPECT_TRUE(drawn(green, {0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}));
  EXPECT_TRUE(drawn(cyan, {1, 0, 0}, {-1, 0, 0})) << "from stop to stop";
  EXPECT_TRUE(drawn(cyan, {0.95f, 0, 0}, {1.05f, 0, 0})) << "a cross on each stop";
  EXPECT_TRUE(drawn(cyan, {-1, -0.05f, 0}, {-1, 0.05f, 0}));
  Step(7);
  EXPECT_TRUE(render->debugLines().empty()) << "gone 0.1 s later";
}

// The axis picks which side of the size counts as the piece's length, and so whether that length
// is odd or even.
struct SnapCase {
  const char* name;
  Vector3 size;
  Vector3 axis;
  Vector3 position;
  Vector3 snapped;
};

class Snap : public DragPuzzle, public testing::WithParamInterface<SnapCase> {};

// Calls MyRound directly with a given position, so neither a touch nor a wall plays a part.
TEST_P(Snap, RoundsXAndZToHalvesAndEvenLengthsOntoWholes) {
  const SnapCase& c = GetParam();
  Puzzle_LinearDrag* piece = Piece("Piece", 0, c.size);
  piece->axisOfTranslation = c.axis;
  Step();
  const Vector3 snapped = piece->MyRound(c.position);
  EXPECT_EQ(snapped, c.snapped) << snapped.x << " " << snapped.y << " " << snapped.z;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Snap,
    testing::Values(SnapCase{"OddLengthToTheHalf", {1, 1, 1}, {1, 0, 0}, {0.3f, 0.3f, 0}, {0.5f, 0.3f, 0}},
                    SnapCase{"EvenLengthOnToTheWhole", {2, 1, 1}, {1, 0, 0}, {0.3f, 0, 0}, {1, 0, 0}},
                    SnapCase{
                        "EvenLengthNegativeHalfStays", {2, 1, 1}, {1, 0, 0}, {-0.3f, 0, 0}, {-0.5f, 0, 0}},
                    SnapCase{"QuarterDownToEven", {1, 1, 1}, {1, 0, 0}, {1.25f, 0, 0.25f}, {1, 0, 0}},
                    SnapCase{"QuarterUpToEven", {1, 1, 1}, {1, 0, 0}, {0.75f, 0, 1.75f}, {1, 0, 2}},
                    SnapCase{"EvenLengthAlongMinusZ", {1, 1, 2}, {0, 0, -1}, {0.2f, 0, 0.4f}, {0, 0, 0}}),
    [](const testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(DragPuzzle, LoadsFromASceneFileAndTakesItsOwnBox) {
  content.Write("scenes/Puzzle.json", R"({"objects": [
    {"name": "Wall", "position": [2, 0, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Piece", "components": [{"type": "BoxCollider"},
      {"type": "Puzzle_LinearDrag", "axisOfTranslation": [1, 0, 0], "axisOfTouch": [0, 0, -1],
       "snapOnRelease": true}]}]})");
  // Loading additively keeps what the fixture has already made, the touch manager among it.
  world().scenes().LoadSceneNow("Puzzle", engine::LoadSceneMode::Additive);
  Step();
  Puzzle_LinearDrag* piece = nullptr;
  for (engine::GameObject* o : world().AllObjects()) {
    if (o->name == "Piece") piece = o->GetComponent<Puzzle_LinearDrag>();
  }
  ASSERT_NE(piece, nullptr);
  // The file names no collider for the piece, so it has to find the box on its own object.
  EXPECT_EQ(piece->_collider.Get(), piece->GetComponent<engine::BoxCollider>());
  // The stops are there after the first frame, before any press: 2 - 1 = 1 towards the wall, and
  // the piece's own position on the open side.
  EXPECT_NEAR(piece->_limitA.x, 1, 1e-3f);
  EXPECT_EQ(piece->_limitB, Vector3(0, 0, 0));
  Drag({{0, 0}, {0.8f, 0}});
  // Doubled, 0.8 is 1.6, which rounds to 2 and halves to 1.
  EXPECT_EQ(X(piece), 1.0f) << "snapped on release";
  // The operation must also be found by its name, not only by a direct call.
  EXPECT_NE(engine::FindOperation(*piece, "ComputeLimits"), nullptr);
}

}  // namespace
