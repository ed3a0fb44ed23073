/*
 * Builds small groups of rectangles with MakeRect, calls SetLayout directly instead of running a
 * frame, and compares the children's screen rectangles with values worked out by hand. The origin
 * is at the bottom left, so the first child of a vertical list has the largest y.
 */
#include "engine/ui/layout_group.hpp"

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.hpp"

namespace engine::testing {
namespace {

class LayoutGroupTest : public UiTest {};

// A 100 x 230 list at the bottom left: three children of heights 100, 50, 50,
// spacing 10, padding 5 top and bottom.
TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenFromTheTop) {
  engine::Screen::SetSize(400, 400);
  GameObject* list = MakeRect("List", {50, 115}, {100, 230});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->padding = {.left = 5, .right = 5, .top = 5, .bottom = 5};
  group->spacing = 10;
  group->childControlWidth = true;
  std::vector<RectTransform*> children;
  for (float h : {100.0f, 50.0f, 50.0f}) {
    children.push_back(MakeRect("Item", {0, 0}, {30, h}, list)->GetComponent<RectTransform>());
  }
  group->SetLayout();
  // Down from the top edge at 230: 230 - 5 - 100 = 125, then 125 - 10 - 50 = 65, then 65 - 10 - 50
  // = 5. The width is 100 - 5 - 5 = 90, not the items' own 30.
  const std::vector<Rect> expected{{5, 125, 90, 100}, {5, 65, 90, 50}, {5, 5, 90, 50}};
  for (size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(children[i]->screenRect(), expected[i]) << "child " << i;
}

TEST_F(LayoutGroupTest, HorizontalGroupSkipsInactiveChildrenAndAligns) {
  GameObject* row = MakeRect("Row", {100, 50}, {200, 100});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  group->childAlignment = TextAnchor::MiddleLeft;
  RectTransform* a = MakeRect("A", {0, 0}, {20, 40}, row)->GetComponent<RectTransform>();
  MakeRect("Hidden", {0, 0}, {50, 50}, row)->SetActive(false);
  RectTransform* b = MakeRect("B", {0, 0}, {30, 20}, row)->GetComponent<RectTransform>();
  group->SetLayout();
  // A is centred at (100 - 40) / 2 = 30 and B at (100 - 20) / 2 = 40. If the hidden child took up
  // room, B would start at x = 90.
  EXPECT_EQ(a->screenRect(), (Rect{0, 30, 20, 40}));
  EXPECT_EQ(b->screenRect(), (Rect{30, 40, 30, 20}));
}

}  // namespace
}  // namespace engine::testing
