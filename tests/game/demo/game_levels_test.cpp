// The level select: two worlds listing every demo level, a list that fits
// its entries and scrolls under a finger, entries that bounce when touched
// and load their level behind the curtain.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/demo/game_run.hpp"
#include "game/menus/menu_level_select.hpp"
#include "toolkit/shell/layout_expander.hpp"

namespace {

using Oskavel::TumboKruffel::MenuLevelSelect;
using tumbo_test::GameRun;

// Takes every scene of the build after the first two as a level, walks the children of "Content"
// and compares both collections, so a level added to the build without an entry in the list fails
// here.
TEST(GameLevels, TheWorldsListEveryDemoLevelOfTheBuildOnce) {
  GameRun game;
  game.Start("game_rate_later.json", "LevelSelect");
  std::vector<std::string> build = game.world().scenes().buildList();
  // Guards the two index reads and the begin() + 2 below.
  ASSERT_GE(build.size(), 2u);
  EXPECT_EQ(build[0], "Menu") << "the game starts on the menu";
  EXPECT_EQ(build[1], "LevelSelect");
  // A multiset, since a plain set would merge a level listed twice and let the duplicate pass.
  const std::multiset<std::string> levels(build.begin() + 2, build.end());

  std::multiset<std::string> listed;
  std::vector<std::string> order;
  engine::GameObject* content = game.Find("Content");
  ASSERT_NE(content, nullptr);
  for (int i = 0; i < content->transform().childCount(); ++i) {
    engine::GameObject& item = content->transform().GetChild(i)->gameObject();
    order.push_back(item.name);
    // The world headers carry no MenuLevelSelect, so they count for the order but not as levels.
    if (auto* entry = item.GetComponent<MenuLevelSelect>()) {
      listed.insert(entry->levelToSelect);
      // All entries must share the one loader on "Levels UI".
      EXPECT_EQ(entry->sceneLoader.Get(), game.Find("Levels UI")->GetComponent<Oskavel::Tools::LoadScene>())
          << item.name;
    }
  }
  EXPECT_EQ(listed, levels);
  // Object names in display order: two headers and seven entries, the same nine the height in the
  // next test is worked out from.
  EXPECT_EQ(order, (std::vector<std::string>{"World 1", "Level 1", "Level 2", "World 2", "Level 3",
                                             "The road", "Selectors", "Playback", "Cameras"}));
}

// Follows one recording by frame: the list at rest at 290, dragged by 345, an entry touched at 406
// and back to its size by 440, its level loaded by 700. A change to the recording's timing moves
// all of these.
TEST(GameLevels, TheListFitsItsEntriesScrollsUnderAFingerAndTheLastEntryLoadsItsLevel) {
  engine::LogCapture log;
  GameRun game;
  game.Start("game_levels_scroll.json");
  game.StepTo(290);
  ASSERT_EQ(game.scene(), "LevelSelect");
  auto* content = game.Find("Content")->GetComponent<engine::RectTransform>();
  auto* viewport = game.Find("Level List")->GetComponent<engine::RectTransform>();
  auto* expand = game.Find("Content")->GetComponent<Oskavel::Tools::VerticalLayoutExpand>();
  ASSERT_TRUE(content && viewport && expand);
  // Padding 10 + 10, spacing 14 between nine entries, two headers of 56, seven entries of 80.
  EXPECT_EQ(content->sizeDelta.y, 20 + 8 * 14 + 2 * 56 + 7 * 80);
  EXPECT_GT(content->sizeDelta.y, viewport->sizeDelta.y) << "more than fits: the list scrolls";
  // The resting position is the baseline, so the check below measures only the distance dragged.
  const float top = content->anchoredPosition.y;

  game.StepTo(345);
  // The list may move by exactly the part that does not fit: if the viewport were 600 high, that
  // would be 804 - 600 = 204, however far the finger went.
  EXPECT_FLOAT_EQ(content->anchoredPosition.y - top, content->sizeDelta.y - viewport->sizeDelta.y)
      << "dragged up as far as the list goes";
  EXPECT_EQ(game.scene(), "LevelSelect") << "a drag over the entries chooses none";

  engine::GameObject* cameras = game.Find("Cameras");
  ASSERT_NE(cameras, nullptr);
  // Kept as a copy, so the later readings are compared with the size before the touch.
  const engine::Vector3 rest = cameras->transform().localScale();
  game.StepTo(406);
  EXPECT_NE(cameras->transform().localScale().x, rest.x) << "the touched entry bounces";
  game.StepTo(440);
  EXPECT_EQ(cameras->transform().localScale().x, rest.x) << "and comes back to its size";

  game.StepTo(700);
  std::vector<std::string> scenes;
  for (const tumbo_test::SceneLoad& l : game.loads()) scenes.push_back(l.scene);
  // The full list of loads in order: a single extra load, say from the drag, would fail it, and
  // "Cameras" at the end shows that the tap reached the last entry after scrolling.
  EXPECT_EQ(scenes, (std::vector<std::string>{"Menu", "LevelSelect", "Cameras"}));
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
