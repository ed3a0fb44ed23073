/*
 * Checks a Bézier curve that is evaluated through a precomputed polyline. Computing the path
 * samples each segment between two nodes and stores for every step its share of the total length,
 * so a progress from 0 to 1 measures distance along the path and not the Bézier parameter.
 * Evaluation finds the step that holds the progress and interpolates inside it; the closest-node
 * query goes back from a position to a progress. The polyline is built on first use, but later
 * edits of nodes show only after another ComputePath. The last tests cover copying, loading from
 * resources and the viewer component.
 */
#include "toolkit/math/curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/expect_near.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/math/path_saved.hpp"
#include "toolkit/math/path_viewer.hpp"

namespace {

using engine::Vector3;
using Oskavel::Tools::Curve;
using Type = Curve::NodeDataType;
using tumbo_test::ExpectNear;

// The handles are offsets from the node's position, not points in space. Left at zero they sit on
// the node.
Curve::NodeData Node(Vector3 position, Vector3 controle_p = {}, Vector3 controle_n = {},
                     Type type = Type::Hard) {
  return {position, controle_p, controle_n, type, "node"};
}

/// Straight segments whose handles sit at the thirds, so points fall evenly
/// along each segment: x(t) moves at a constant speed.
Curve Straight(const std::vector<Vector3>& points, int precision = 10) {
  Curve c;
  c.precision = precision;
  for (size_t i = 0; i < points.size(); ++i) {
    // A segment from 0 to 3 on x gets the handles +1 and -1, so its control points are 0, 1, 2 and
    // 3. The outer handles of the two end nodes have no segment to shape and stay zero.
    const Vector3 toPrevious = i > 0 ? (points[i - 1] - points[i]) / 3.0f : Vector3{};
    const Vector3 toNext = i + 1 < points.size() ? (points[i + 1] - points[i]) / 3.0f : Vector3{};
    c.path.push_back(Node(points[i], toPrevious, toNext));
  }
  return c;
}

/// A bent path: real Bézier arcs whose shares do not add up to 1 exactly.
Curve Bent(int precision = 7) {
  Curve c;
  c.precision = precision;
  c.path = {Node({0, 0, 0}, {}, {0, 3, 0}), Node({5, 1, 0}, {-1, 2, 0}, {1, -2, 0}, Type::Symmetry),
            Node({9, -2, 3}, {0, 0, -4}, {})};
  return c;
}

/// The evaluation as a plain walk: over the nodes' shares, then over the
/// segment's points, interpolating inside the step found.
Vector3 Walk(const Curve& c, float progress) {
  // Running sum of the shares already passed. It carries over from the segment loop to the point
  // loop, which therefore starts at the chosen segment's own beginning.
  float a = 0;
  size_t segment = 0;
  for (; segment + 1 < c.path.size(); ++segment) {
    if (progress <= a + c.path[segment].lengthInProgress) break;
    a += c.path[segment].lengthInProgress;
  }
  // Rounded shares may add up to slightly less than 1, which lets a progress near 1 pass every
  // segment. It then belongs to the end point.
  if (segment + 1 >= c.path.size()) return c.preComputedPath.back().position;
  // The bound is the end of the whole polyline and not of the segment, so a progress that rounding
  // pushes past the segment's last step is still found in the next one.
  for (size_t k = static_cast<size_t>(c.path[segment].preComputedPathStart); k + 1 < c.preComputedPath.size();
       ++k) {
    const float share = c.preComputedPath[k].lengthInProgress;
    if (progress <= a + share) {
      // A step between two equal points has no share, and dividing by it would give NaN.
      if (share <= 0) return c.preComputedPath[k].position;
      return engine::Lerp(c.preComputedPath[k].position, c.preComputedPath[k + 1].position,
                          (progress - a) / share);
    }
    a += share;
  }
  return c.preComputedPath.back().position;
}

TEST(Curve, StraightTwoNodePathHasItsPointsLengthAndMidpoint) {
  Curve c = Straight({{0, 0, 0}, {3, 0, 0}});
  c.ComputePath();
  // Precision counts the steps of a segment, so 10 steps need 11 points.
  ASSERT_EQ(c.preComputedPath.size(), 11u);
  EXPECT_NEAR(c.PathLength(), 3, 1e-5f);
  EXPECT_NEAR(c.path[0].length, 3, 1e-5f);
  EXPECT_NEAR(c.path[0].lengthInProgress, 1, 1e-6f);
  EXPECT_EQ(c.path[0].preComputedPathStart, 0);
  EXPECT_EQ(c.preComputedPath.back().lengthInProgress, 0) << "the last point has no next one";
  for (size_t k = 0; k + 1 < c.preComputedPath.size(); ++k)
    EXPECT_NEAR(c.preComputedPath[k].lengthInProgress, 0.1f, 1e-5f);
  struct Case {
    float progress;
    Vector3 want;
  };
  // Progress 0.05 lies halfway through the first step, from x 0 to 0.3, and gives 0.15. Values
  // below 0 and above 1 are clamped to the ends, and NaN counts as the start.
  for (const Case& e : {Case{0, {0, 0, 0}}, Case{0.5f, {1.5f, 0, 0}}, Case{0.05f, {0.15f, 0, 0}},
                        Case{0.999f, {2.997f, 0, 0}}, Case{1, {3, 0, 0}}, Case{-2, {0, 0, 0}},
                        Case{7, {3, 0, 0}}, Case{NAN, {0, 0, 0}}}) {
    ExpectNear(c.EvalLocal(e.progress), e.want, "progress " + std::to_string(e.progress), 1e-4f);
  }
}

TEST(Curve, SegmentsShareTheLengthAndRepeatTheirInnerNodes) {
  Curve c = Straight({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}, 4);
  c.ComputePath();
  ASSERT_EQ(c.preComputedPath.size(), 10u) << "(nodes - 1) x (precision + 1)";
  EXPECT_EQ(c.path[1].preComputedPathStart, 5);
  ExpectNear(c.preComputedPath[4].position, {2, 0, 0}, "end of the first segment");
  ExpectNear(c.preComputedPath[5].position, {2, 0, 0}, "start of the second, the same point");
  // The segment's last point repeats as the first point of the next segment, so no length lies
  // between the two.
  EXPECT_EQ(c.preComputedPath[4].lengthInProgress, 0);
  EXPECT_NEAR(c.PathLength(), 6, 1e-5f);
  EXPECT_NEAR(c.path[0].lengthInProgress, 1.0f / 3, 1e-6f);
  EXPECT_NEAR(c.path[1].lengthInProgress, 2.0f / 3, 1e-6f);
  ExpectNear(c.EvalLocal(1.0f / 3), {2, 0, 0}, "the inner node");
  // The first segment takes 1/3 of the progress and the second 2/3. From 0.5 that leaves 1/6,
  // which is a quarter of 2/3 and so 1 of the 4 units upwards.
  ExpectNear(c.EvalLocal(0.5f), {2, 1, 0}, "a quarter into the long segment");
  ExpectNear(c.EvalLocal(1), {2, 4, 0}, "the end");
}

TEST(Curve, EvaluationOfABentPathMatchesTheWalkAndEndsOnTheEndPoint) {
  Curve c = Bent();
  c.ComputePath();
  for (int i = 0; i <= 1000; ++i) {
    const float p = i / 1000.0f;
    ExpectNear(c.EvalLocal(p), Walk(c, p), "progress " + std::to_string(p), 2e-4f);
  }
  // The comparison is exact here, without a tolerance: whatever the shares add up to after
  // rounding, progress 1 has to give the last node itself. These curves are not computed
  // beforehand, so evaluation does it.
  for (int precision = 1; precision <= 40; ++precision) {
    Curve other = Bent(precision);
    EXPECT_EQ(other.EvalLocal(1), (Vector3{9, -2, 3})) << "exactly the end point at precision " << precision;
  }
  EXPECT_EQ(c.EvalLocal(1), (Vector3{9, -2, 3}));
  EXPECT_EQ(c.EvalLocal(0), (Vector3{0, 0, 0}));
}

TEST(Curve, DegeneratePathsNeverGiveNaN) {
  struct Case {
    const char* name;
    Curve curve;
    size_t points;
    Vector3 atHalf;
  };
  // With one step per segment the polyline is just the two nodes, and half of 4 is 2.
  Curve precisionZero = Straight({{0, 0, 0}, {4, 0, 0}}, 0);
  Curve precisionNegative = Straight({{0, 0, 0}, {4, 0, 0}}, -3);
  Curve one;
  one.path = {Node({1, 2, 3})};
  Curve none;
  Curve collapsed;
  // At the origin every sample is exactly the node: a zero total length.
  collapsed.path = {Node({0, 0, 0}), Node({0, 0, 0}), Node({0, 0, 0})};
  // Three segments of 3 points each make 9 points, although the middle one has no length. The
  // total is 4, so half the progress ends at x 2, right on the repeated node.
  Curve repeatedNode = Straight({{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 2);
  for (Case& c : std::vector<Case>{{"precision 0 counts as 1", precisionZero, 2, {2, 0, 0}},
                                   {"negative precision counts as 1", precisionNegative, 2, {2, 0, 0}},
                                   {"a single node", one, 0, {1, 2, 3}},
                                   {"no nodes", none, 0, {0, 0, 0}},
                                   {"all nodes at one point", collapsed, 22, {0, 0, 0}},
                                   {"a zero-length segment in the middle", repeatedNode, 9, {2, 0, 0}}}) {
    // Evaluating first fills the polyline, and only then can its size be checked. Curves with
    // fewer than two nodes have no segment and keep it empty.
    const Vector3 half = c.curve.EvalLocal(0.5f);
    EXPECT_EQ(c.curve.preComputedPath.size(), c.points) << c.name;
    ExpectNear(half, c.atHalf, c.name);
    for (int i = 0; i <= 20; ++i) {
      const Vector3 v = c.curve.EvalLocal(i / 20.0f);
      ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
          << c.name << " at " << i / 20.0f;
    }
    // The shares are checked as well as the positions, because a division by a zero total length
    // would show up here first.
    for (const Curve::ComputedPath& p : c.curve.preComputedPath)
      ASSERT_TRUE(std::isfinite(p.lengthInProgress)) << c.name;
    for (const Curve::NodeData& n : c.curve.path) ASSERT_TRUE(std::isfinite(n.lengthInProgress)) << c.name;
    const float closest = c.curve.ClosestNodeOnCurve({}, engine::kIdentity, {3, 1, 0});
    EXPECT_TRUE(closest >= 0 && closest <= 1) << c.name << ": " << closest;
  }
}

TEST(Curve, AStepWithoutLengthGivesItsStart) {
  // The first handle sits on its node and the first two samples coincide only
  // when the whole first segment does: a repeated first node.
  Curve c = Straight({{1, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 2);
  c.ComputePath();
  ASSERT_EQ(c.preComputedPath[0].lengthInProgress, 0);
  EXPECT_EQ(c.EvalLocal(0), (Vector3{1, 0, 0}));
  ExpectNear(c.EvalLocal(0.5f), {2, 0, 0}, "halfway along the only measured segment");
}

class CurveInWorld : public tumbo_test::WorldTest {};

// A position taken from evaluation has to lead back to the same progress. The anchor is moved and
// turned so that a mix-up of local and world space would show.
TEST_F(CurveInWorld, ClosestNodeGivesProgressOnTheEvaluationScale) {
  engine::GameObject* anchor = world().CreateGameObject("Anchor");
  anchor->transform().SetPosition({10, 0, 5});
  anchor->transform().SetRotation(engine::Euler(0, 90, 0));
  Curve c = Straight({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}});
  // Progress values of polyline points: tenths of a third, then fifteenths.
  for (float p : {0.0f, 0.1f, 0.3f, 8.0f / 15, 14.0f / 15, 1.0f}) {
    const Vector3 onPath = c.EvalWorld(anchor->transform(), p);
    EXPECT_NEAR(c.ClosestNodeOnCurve(anchor->transform(), onPath), p, 1e-3f) << p;
    // The path lies in the anchor's local xy plane, so a shift along its forward axis is at a
    // right angle to the path and leaves the closest point the same.
    EXPECT_NEAR(c.ClosestNodeOnCurve(anchor->transform(), onPath + anchor->transform().forward() * 0.01f), p,
                1e-3f)
        << "just off the path at " << p;
  }
  ExpectNear(c.EvalWorld(anchor->transform(), 1.0f / 3),
             Vector3{10, 0, 5} + engine::Euler(0, 90, 0) * Vector3{2, 0, 0},
             "the inner node, placed by the anchor");
  EXPECT_EQ(c.ClosestNodeOnCurve({}, engine::kIdentity, {-5, 0, 0}), 0) << "before the start";
}

// Symmetry gives the other handle the exact opposite of the moved one. Soft turns it to the
// opposite direction but keeps its own length: moving to (3, 0, 0) turns a handle of length 2 into
// (-2, 0, 0). Hard leaves it alone, and a type outside the enumeration sets it to zero. A Soft
// handle moved to zero has no direction to oppose, so the other becomes zero too.
TEST(Curve, HandleMovesTieTheOtherHandleByType) {
  struct Case {
    Type type;
    bool previous;
    Vector3 moved;
    Vector3 wantOther;
  };
  const Vector3 otherBefore{0, 0, 2};
  for (const Case& c :
       {Case{Type::Symmetry, true, {1, 0, 0}, {-1, 0, 0}}, Case{Type::Soft, true, {3, 0, 0}, {-2, 0, 0}},
        Case{Type::Hard, true, {1, 0, 0}, otherBefore},
        Case{static_cast<Type>(7), true, {1, 0, 0}, {0, 0, 0}},
        Case{Type::Symmetry, false, {0, 2, 0}, {0, -2, 0}}, Case{Type::Soft, false, {0, 0, -5}, {0, 0, 2}},
        Case{Type::Soft, false, {0, 0, 0}, {0, 0, 0}}}) {
    Curve curve;
    curve.path = {Node({}, otherBefore, otherBefore, c.type)};
    // Cleared beforehand, so that the flag found set below must come from the move.
    curve.path[0].isDirty = false;
    if (c.previous) {
      curve.MovedControle_Previous(0, c.moved);
      EXPECT_EQ(curve.path[0].controle_p, c.moved);
      ExpectNear(curve.path[0].controle_n, c.wantOther, "next handle");
    } else {
      curve.MovedControle_Next(0, c.moved);
      EXPECT_EQ(curve.path[0].controle_n, c.moved);
      ExpectNear(curve.path[0].controle_p, c.wantOther, "previous handle");
    }
    EXPECT_TRUE(curve.path[0].isDirty);
    const Curve::NodeData copy =
        c.previous ? Curve::MovedControle_Previous(Node({}, otherBefore, otherBefore, c.type), c.moved)
                   : Curve::MovedControle_Next(Node({}, otherBefore, otherBefore, c.type), c.moved);
    EXPECT_EQ(copy.controle_p, curve.path[0].controle_p) << "the static form edits a copy the same way";
    EXPECT_EQ(copy.controle_n, curve.path[0].controle_n);
  }
}

TEST(Curve, EditsApplyAtTheNextComputeAndIgnoreUnknownNodes) {
  Curve c = Straight({{0, 0, 0}, {3, 0, 0}});
  c.ComputePath();
  // Reset by hand so that the check below depends on the edits alone.
  c.path[1].isDirty = false;
  c.MoveNode(1, {6, 0, 0});
  c.MovedControle_Previous(1, {-2, 0, 0});
  c.SwitchNodeType(1, Type::Soft);
  EXPECT_TRUE(c.path[1].isDirty);
  EXPECT_EQ(c.path[1].type, Type::Soft);
  ExpectNear(c.EvalLocal(1), {3, 0, 0}, "the polyline is the old one until recomputed");
  EXPECT_NEAR(c.PathLength(), 3, 1e-5f);
  c.ComputePath();
  ExpectNear(c.EvalLocal(1), {6, 0, 0}, "recomputed");
  // The control points on x are now 0, 1, 4 and 6. They only rise, so the samples never turn back
  // and their steps add up to the straight distance of 6.
  EXPECT_NEAR(c.PathLength(), 6, 1e-3f);
  // With two nodes, 2 is the first index past the end.
  for (int bad : {-1, 2, 100}) {
    c.MoveNode(bad, {9, 9, 9});
    c.MovedControle_Next(bad, {9, 9, 9});
    c.MovedControle_Previous(bad, {9, 9, 9});
    c.SwitchNodeType(bad, Type::Symmetry);
  }
  EXPECT_EQ(c.path[0].position, (Vector3{0, 0, 0}));
  EXPECT_EQ(c.path[1].position, (Vector3{6, 0, 0}));
}

TEST(Curve, ACopyThroughTheFieldsEvaluatesItsOwnPolyline) {
  // Shares of a quarter and three quarters against the target's even ones.
  Curve source = Straight({{0, 0, 0}, {0, 2, 0}, {0, 8, 0}}, 4);
  source.ComputePath();
  Curve target = Straight({{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}, 4);
  // Evaluating before the copy makes the target build its own polyline, so anything still taken
  // from it afterwards would give a wrong position.
  ExpectNear(target.EvalLocal(0.5f), {3, 0, 0}, "the target's own polyline");
  engine::CopyContext ctx;
  engine::FieldCodec<Curve>::Copy(target, source, ctx);
  ASSERT_EQ(target.preComputedPath.size(), 10u) << "the same size as the one it replaced";
  // Half of the copied length of 8 is y 4.
  ExpectNear(target.EvalLocal(0.5f), {0, 4, 0}, "after the copy");
  // The point at y 3.5 is the end of the second segment's first step, 2 + 6 / 4, and 3.5 / 8 is
  // 0.4375.
  EXPECT_NEAR(target.ClosestNodeOnCurve({}, engine::kIdentity, {0, 3.5f, 0}), 0.4375f, 1e-5f);
}

class SavedPath : public tumbo_test::WorldTest {};

TEST_F(SavedPath, LoadsFromResourcesAndIsComputedOnFirstUseOrByItsViewer) {
  // The two nodes give the type once by name and once by number, and both forms have to load.
  content.Write("resources/Paths/Ramp.json", R"({"type": "Oskavel.Tools.PathSaved", "path": {
      "precision": 4, "loop": true,
      "path": [{"name": "a", "position": [0, 0, 0], "controle_n": [1, 0, 0], "type": "Symmetry"},
               {"name": "b", "position": [3, 0, 0], "controle_p": [-1, 0, 0], "type": 1}]}})");
  content.Write("scenes/Viewer.json", R"({"objects": [{"name": "Viewer", "components": [
      {"type": "PathViewer", "path": "asset:resources/Paths/Ramp", "showPath": false, "pathColor": "#FF0000"}]}]})");
  world().scenes().LoadSceneNow("Viewer");
  auto* viewer = engine::GameObject::Find("Viewer")->GetComponent<Oskavel::Tools::PathViewer>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(viewer->showPath);
  EXPECT_EQ(viewer->pathColor, (engine::Color{1, 0, 0, 1}));
  Oskavel::Tools::PathSaved* saved = viewer->path.Get();
  ASSERT_NE(saved, nullptr);
  Curve& c = saved->path;
  EXPECT_TRUE(c.loop);
  EXPECT_EQ(c.path[0].type, Type::Symmetry);
  EXPECT_EQ(c.path[1].type, Type::Soft);
  EXPECT_TRUE(c.preComputedPath.empty());
  ExpectNear(c.EvalLocal(0.5f), {1.5f, 0, 0}, "computed on first use");
  // Four steps make 5 points; the loop flag adds no closing segment.
  EXPECT_EQ(c.preComputedPath.size(), 5u);
  // The curve is a reference into the saved asset that the viewer also refers to, so the viewer
  // recomputes exactly what is edited here.
  c.MoveNode(1, {0, 0, 6});
  c.MovedControle_Previous(1, {0, 0, -2});
  viewer->ComputePath();
  ExpectNear(c.EvalLocal(1), {0, 0, 6}, "recomputed by the viewer");
  // Without an asset there is nothing to compute, and the call must simply return.
  viewer->path = nullptr;
  viewer->ComputePath();
}

}  // namespace
