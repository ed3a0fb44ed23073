/*
 * Drives the layout resizers, the layer sorting group, the scrolling UI texture and the frame rate
 * limit through small JSON scenes and reads the results back from engine components. Load writes a
 * scene file, loads it and runs one frame, so expectations describe the state after the components
 * have had their first update. Loops over cases call Restart before loading, and objects are then
 * looked up again because pointers from the previous case no longer apply. Component options that
 * the scene builders lack are spliced into the JSON text before loading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/app/application.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/shell/fps_limit.hpp"
#include "toolkit/shell/layer_sorting.hpp"
#include "toolkit/shell/layout_expander.hpp"
#include "toolkit/shell/scrolling_uvs_ui.hpp"

namespace {

using Oskavel::Tools::LayerSorting;
using Oskavel::Tools::LayoutExpander;
using Oskavel::Tools::VerticalLayoutExpand;

class LayoutHelpers : public tumbo_test::WorldTest {
 protected:
  // The scene file is overwritten on each call, so one name serves all the tests. The object text
  // is placed inside the array as it stands: several objects need commas between them.
  void Load(const std::string& objects) {
    content.Write("scenes/Ui.json", R"({"objects": [)" + objects + "]}");
    world().scenes().LoadSceneNow("Ui");
    Step(1);
  }
  // Throws instead of returning null, so a misspelt name ends the test with the name in the
  // message. With duplicate names, such as the "Item" children, the first match wins.
  engine::GameObject& Find(const std::string& name) {
    for (engine::GameObject* o : world().AllObjects()) {
      if (o->name == name) return *o;
    }
    throw std::runtime_error("no object " + name);
  }
  engine::RectTransform& Rect(const std::string& name) {
    return *Find(name).GetComponent<engine::RectTransform>();
  }
};

/// A list object with a layout group, the resizer and children of the given
/// heights (and widths); a negative height makes an inactive child.
std::string List(const char* group, const char* resizer, const std::string& groupFields,
                 std::vector<int> sizes) {
  std::ostringstream s;
  // The list starts at 300 by 300, which makes an untouched axis visible: a vertical
  // LayoutExpander case still expects a width of 300.
  s << R"({"name": "List", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": ")"
    << group << R"(", )" << groupFields << R"(}, {"type": ")" << resizer << R"("}], "children": [)";
  for (size_t i = 0; i < sizes.size(); ++i) {
    // The sign carries the active flag and the magnitude the size, so -30 gives an inactive item
    // of 30 by 30. Items are square, which lets the same list feed vertical and horizontal groups.
    const int size = std::abs(sizes[i]);
    s << (i ? "," : "") << R"({"name": "Item", "active": )" << (sizes[i] >= 0 ? "true" : "false")
      << R"(, "components": [{"type": "RectTransform", "sizeDelta": [)" << size << ", " << size << "]}]}";
  }
  s << "]}";
  return s.str();
}

// Expected sizes are the sum along the group's axis. For own heights: 100 + 50 + 50, two gaps of
// 10 and padding 5 + 5 give 230. Horizontally, 100 + 50 + 10 + 3 + 4 gives 167. With itemSize 80,
// the two active children give 160 and the remaining 20 is two spacings. VerticalLayoutExpand also
// sets the width to 0, and without children it drops the padding that LayoutExpander keeps.
TEST_F(LayoutHelpers, ListsResizeToHoldTheirChildren) {
  const std::string padded = R"("spacing": 10, "padding": {"top": 5, "bottom": 5, "left": 3, "right": 4})";
  const std::string fixed = R"("spacing": 10, "childControlHeight": true, "childControlWidth": true)";
  struct Case {
    const char* label;
    const char* group;
    const char* resizer;
    std::string fields;
    std::vector<int> sizes;
    float itemSize;
    engine::Vector2 expected;
  };
  for (const Case& c : {
           Case{"own heights", "VerticalLayoutGroup", "LayoutExpander", padded, {100, 50, 50}, 0, {300, 230}},
           Case{"expand: own heights",
                "VerticalLayoutGroup",
                "VerticalLayoutExpand",
                padded,
                {100, 50, 50},
                0,
                {0, 230}},
           Case{"item size per active child",
                "VerticalLayoutGroup",
                "LayoutExpander",
                fixed,
                {30, -30, 30},
                80,
                {300, 180}},
           Case{"horizontal widths",
                "HorizontalLayoutGroup",
                "LayoutExpander",
                padded,
                {100, 50},
                0,
                {167, 300}},
           Case{
               "no children: the padding", "VerticalLayoutGroup", "LayoutExpander", padded, {}, 0, {300, 10}},
           Case{"expand, no children: zero",
                "VerticalLayoutGroup",
                "VerticalLayoutExpand",
                padded,
                {},
                0,
                {0, 0}},
       }) {
    Restart();
    std::string list = List(c.group, c.resizer, c.fields, c.sizes);
    // Zero means the field is left out of the JSON. A nonzero value needs LayoutExpander as the
    // resizer, because find would otherwise return npos and replace would throw.
    if (c.itemSize != 0) {
      list.replace(list.find(R"("type": "LayoutExpander")"),
                   std::string(R"("type": "LayoutExpander")").size(),
                   R"("type": "LayoutExpander", "itemSize": )" + std::to_string(c.itemSize));
    }
    Load(list);
    EXPECT_EQ(Rect("List").sizeDelta, c.expected) << c.label;
  }
}

// The height traces the child count: 40 at first, 100 after a child of 60, still 100 when another
// arrives while the resizer is disabled, and 160 once it is enabled again and catches up with
// both.
TEST_F(LayoutHelpers, AutoUpdateFollowsTheChildCountAndDisablingStopsIt) {
  for (const char* resizer : {"LayoutExpander", "VerticalLayoutExpand"}) {
    Restart();
    std::string list = List("VerticalLayoutGroup", resizer, R"("spacing": 0)", {40});
    // VerticalLayoutExpand follows its children without a flag, while LayoutExpander is given
    // autoUpdate here. The 24 is the length of the text being replaced, quotes included.
    if (std::string(resizer) == "LayoutExpander") {
      list.replace(list.find(R"("type": "LayoutExpander")"), 24,
                   R"("type": "LayoutExpander", "autoUpdate": true)");
    }
    Load(list);
    Step(2);
    EXPECT_EQ(Rect("List").sizeDelta.y, 40) << resizer;
    auto addChild = [&] {
      engine::GameObject* child = world().CreateGameObject("More");
      child->AddComponent<engine::RectTransform>()->sizeDelta = {60, 60};
      child->transform().SetParent(&Find("List").transform(), false);
      Step(2);
    };
    addChild();
    EXPECT_EQ(Rect("List").sizeDelta.y, 100) << resizer << ": a new child";
    // The two GetComponent calls return unrelated pointer types, so one branch is cast to the
    // common base to give the conditional expression a single type.
    engine::Component* c = std::string(resizer) == "LayoutExpander"
                               ? static_cast<engine::Component*>(Find("List").GetComponent<LayoutExpander>())
                               : Find("List").GetComponent<VerticalLayoutExpand>();
    c->SetEnabled(false);
    addChild();
    EXPECT_EQ(Rect("List").sizeDelta.y, 100) << resizer << ": stopped while disabled";
    c->SetEnabled(true);
    Step(2);
    EXPECT_EQ(Rect("List").sizeDelta.y, 160) << resizer << ": enabled again";
  }
}

// A printf format whose one conversion is the direction, so any other percent sign added here must
// be doubled. The ignore list refers to the id "left", not to the object's name "Left".
constexpr const char* kGroup = R"({"name": "Group", "position": [2.5, -1.25, 0.5], "components": [
    {"type": "LayerSorting", "direction": "%s", "sortingLayer": {"index": 1, "id": 7}, "ignore": ["left"]}],
  "children": [
    {"name": "Body", "components": [{"type": "SpriteRenderer", "sortingOrder": 3}]},
    {"name": "Left", "id": "left", "components": [{"type": "SpriteRenderer", "sortingOrder": 1}]}]})";

std::string Group(const char* direction) {
  // snprintf cuts off text that does not fit, which would leave broken JSON; enlarge the buffer if
  // the template grows near 1024 characters.
  char text[1024];
  std::snprintf(text, sizeof text, kGroup, direction);
  return text;
}

// The offset is the coordinate on the chosen axis times 100, with a sign from the direction, added
// to the sprite's own order. LeftToRight at x = 2.5 turns order 3 into 253, and UpToDown at y =
// -1.25 turns it into -122. The ignored sprite keeps its order of 1.
TEST_F(LayoutHelpers, GroupsDrawInTheOrderOfTheirPositionAlongTheAxis) {
  struct Case {
    const char* direction;
    int offset;  // at (2.5, -1.25, 0.5)
  };
  for (const Case& c : {Case{"LeftToRight", 250}, Case{"RightToLeft", -250}, Case{"UpToDown", -125},
                        Case{"DownToUp", 125}, Case{"FrontToBack", -50}, Case{"BackToFront", 50}}) {
    Restart();
    Load(Group(c.direction));
    auto* body = Find("Body").GetComponent<engine::SpriteRenderer>();
    auto* left = Find("Left").GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(body->sortingOrder, 3 + c.offset) << c.direction;
    EXPECT_EQ(body->sortingLayerID, 7) << c.direction;
    EXPECT_EQ(left->sortingOrder, 1) << c.direction << ": ignored";
  }
  // The last case, BackToFront, is still loaded here. Moving the group replaces the old offset of
  // 50: the order becomes 3 - 100 = -97, not 53 - 100.
  auto* group = Find("Group").GetComponent<LayerSorting>();
  auto* body = Find("Body").GetComponent<engine::SpriteRenderer>();
  Find("Group").transform().SetPosition({0, 0, -1});
  group->SetNewSortingLayer(9);
  Step(1);
  EXPECT_EQ(body->sortingOrder, 3 - 100) << "moved: BackToFront reads -z, sign -1";
  EXPECT_EQ(body->sortingLayerID, 9);

  // Re-enabling does not add the offset to orders that already hold it.
  for (int i = 0; i < 2; ++i) {
    // If the offset were applied again to the stored order, the first pass would already give
    // -197. The label starts at 2 because loading the scene was the first enable.
    group->SetEnabled(false);
    group->SetEnabled(true);
    Step(1);
    EXPECT_EQ(body->sortingOrder, -97) << "enable " << i + 2;
  }
}

// The order is computed once, 3 + 250 = 253, and the component is gone after the first frame.
// Moving the group to the origin therefore no longer changes the sprite.
TEST_F(LayoutHelpers, AGroupThatSortsOnceRemovesItself) {
  std::string group = Group("LeftToRight");
  group.replace(group.find(R"("type": "LayerSorting")"), 22,
                R"("type": "LayerSorting", "selfDestructAfterInit": true)");
  Load(group);
  EXPECT_EQ(Find("Group").GetComponent<LayerSorting>(), nullptr);
  EXPECT_EQ(Find("Body").GetComponent<engine::SpriteRenderer>()->sortingOrder, 253);
  Find("Group").transform().SetPosition({0, 0, 0});
  Step(1);
  EXPECT_EQ(Find("Body").GetComponent<engine::SpriteRenderer>()->sortingOrder, 253);
}

TEST_F(LayoutHelpers, UiTexturesScrollByTheFractionOfRateTimesTimeAndComeBack) {
  Load(
      R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Strip", "components": [
      {"type": "Image"}, {"type": "ScrollingUVsUI", "uvAnimationRate": [-0.75, 2.5]}]}]})");
  auto* image = Find("Strip").GetComponent<engine::Image>();
  // Set after the component was created, then followed by a disable and enable. This separates the
  // offset found at creation, (0, 0), from the one present at a later enable, (0.25, 0), and the
  // last check expects the former.
  image->material()->SetTextureOffset("_MainTex", {0.25f, 0});
  Find("Strip").SetActive(false);
  Find("Strip").SetActive(true);
  // Forty steps of 0.1 s cover 4 s, enough for several wraps on both axes. The fraction keeps the
  // sign of the rate, as fmod does: x stays in (-1, 0] and y in [0, 1). Comparing with the total
  // time shows that the offset does not build up from the 0.25 set above.
  for (int i = 0; i < 40; ++i) {
    Step(1, 0.1f);
    const engine::Vector2 o = image->material()->GetTextureOffset("_MainTex");
    EXPECT_TRUE(o.x <= 0 && o.x > -1) << o.x;
    EXPECT_TRUE(o.y >= 0 && o.y < 1) << o.y;
    EXPECT_NEAR(o.x, std::fmod(-0.75f * engine::Time::time(), 1.0f), 1e-5f);
  }
  Find("Strip").GetComponent<Oskavel::Utils::Graphics::ScrollingUVsUI>()->SetEnabled(false);
  EXPECT_EQ(image->material()->GetTextureOffset("_MainTex"), (engine::Vector2{0, 0}))
      << "the offset found when it was created";
}

TEST_F(LayoutHelpers, TheFrameRateLimitIsSetOnceAndOutlivesTheScene) {
  // Starts with vertical sync on, so the later 0 proves that the component switched it off as well
  // as setting the target rate.
  engine::Application::SetVSyncCount(1);
  Load(R"({"name": "Limit", "components": [{"type": "FPSLimit", "targetFps": "Target_30"}]})");
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_EQ(engine::Application::vSyncCount(), 0);
  content.Write("scenes/Other.json", R"({"objects": []})");
  world().scenes().LoadSceneNow("Other");
  Step(1);
  EXPECT_NE(Oskavel::TumboKruffel::FPSLimit::Instance(), nullptr);
  EXPECT_EQ(
      Oskavel::TumboKruffel::FPSLimit::FramesPerSecond(Oskavel::TumboKruffel::FPSLimit::EFPS::Target_40), 40);
}

}  // namespace
