/*
 * Checks a component that copies the positions of listed scene nodes into the points of the line
 * renderer on the same object. Each step of the world refreshes the points, so a moved node pulls
 * its point along. An entry without a node still holds its place in the list, which keeps the
 * later points at their own indexes.
 */
#include "toolkit/math/line_renderer_from_game_object.hpp"

#include <gtest/gtest.h>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Vector3;

class LineFromNodes : public tumbo_test::WorldTest {};

TEST_F(LineFromNodes, FollowsTheNodesAndKeepsThePointsOfEmptyEntries) {
  content.Write("scenes/Line.json", R"({"objects": [
      {"name": "A", "id": "a", "position": [1, 2, 3]},
      {"name": "B", "id": "b", "position": [4, 5, 6]},
      {"name": "Line", "components": [{"type": "LineRenderer"},
          {"type": "LineRendererFromGameObject", "positions": ["a", null, "b"]}]}]})");
  world().scenes().LoadSceneNow("Line");
  auto* line = engine::GameObject::Find("Line")->GetComponent<engine::LineRenderer>();
  ASSERT_NE(line, nullptr);
  Step();
  ASSERT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(0), (Vector3{1, 2, 3}));
  // The null entry counts towards the three points and stays at its initial zero.
  EXPECT_EQ(line->GetPosition(1), (Vector3{0, 0, 0}));
  EXPECT_EQ(line->GetPosition(2), (Vector3{4, 5, 6}));
  engine::GameObject* a = engine::GameObject::Find("A");
  a->transform().SetPosition({7, 7, 7});
  Step();
  EXPECT_EQ(line->GetPosition(0), (Vector3{7, 7, 7})) << "moved with its node";
  world().Destroy(a);
  // The steps let the destruction take effect and the component run again with an entry whose node
  // is gone.
  Step(2);
  EXPECT_EQ(line->GetPosition(0), (Vector3{7, 7, 7})) << "a destroyed node's point keeps its last value";
  EXPECT_EQ(line->GetPosition(2), (Vector3{4, 5, 6}));
}

TEST_F(LineFromNodes, DoesNothingWithoutALineRenderer) {
  engine::GameObject* o = world().CreateGameObject("Bare");
  auto* follow = o->AddComponent<Oskavel::Tools::LineRendererFromGameObject>();
  follow->positions.push_back(&o->transform());
  Step(2);
  // The component does not create the renderer it lacks.
  EXPECT_EQ(o->GetComponent<engine::LineRenderer>(), nullptr);
}

}  // namespace
