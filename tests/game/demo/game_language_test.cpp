// The game's labels in each language of the table: the menu, the level
// select and a level's buttons read the device language (with rich text in
// the title), and the menu's drop-down switches the language of every label
// at once and for the scenes that follow.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "game/demo/game_run.hpp"
#include "toolkit/flow/load_scene.hpp"

namespace {

using engine::SystemLanguage;
using tumbo_test::GameRun;

// The expected texts of one language. The rows below fill the fields by position, so a new field
// has to go into every row at the same place.
struct Labels {
  SystemLanguage language;
  std::string play, moreGames, rateUs, chooseLevel, world1, levelRoad, home, pauseHelp;
};

// Each row becomes one run of GameLanguage. The tags in the pause text are part of the expected
// value, because the comparison is with the label's raw text. Traditional Chinese has no row here
// and is only reached through the drop-down test.
const Labels kLanguages[] = {
    {SystemLanguage::English, "Play", "More games", "Rate us", "Choose a level", "The Bakery", "The road",
     "Home", "The <b>back key</b> closes this panel, then goes home."},
    {SystemLanguage::French, "Jouer", "Plus de jeux", "Note-nous", "Choisis un niveau", "La Boulangerie",
     "La route", "Accueil", "La <b>touche retour</b> ferme ce panneau, puis rentre au menu."},
    {SystemLanguage::ChineseSimplified, "开始", "更多游戏", "给我们评分", "选择关卡", "面包房", "小路",
     "主页", "<b>返回键</b>先关闭这个面板，再回到主页。"},
};

/// The text of the label under the object named `name`.
std::string Label(GameRun& game, const std::string& name) {
  // A missing object or label gives a marker such as "<no World 1>" instead of a null pointer, so
  // the failing comparison itself tells what was not found.
  engine::GameObject* o = game.Find(name);
  if (o == nullptr) return "<no " + name + ">";
  auto* text = o->GetComponentInChildren<engine::Text>(true);
  return text != nullptr ? text->text : "<no text under " + name + ">";
}

class GameLanguage : public testing::TestWithParam<Labels> {};

// Sets the language once, then starts the menu, the level select and a level in the same GameRun,
// so the later scenes have to keep to a language that is not set again.
TEST_P(GameLanguage, EveryScreenReadsTheDeviceLanguage) {
  const Labels& l = GetParam();
  engine::LogCapture log;
  GameRun game;
  // Set before the first Start, so that the menu's labels are filled in this language from the
  // beginning.
  engine::Application::SetSystemLanguage(l.language);
  game.Start("game_rate_later.json");
  game.Step(1);
  EXPECT_EQ(Label(game, "Play Button"), l.play);
  EXPECT_EQ(Label(game, "More Games Button"), l.moreGames);
  EXPECT_EQ(Label(game, "Rate Button"), l.rateUs);
  // The expected text is a literal and not a field of the row, as the game's name is not
  // translated. The level select also has an object named "Title", and that one does change with
  // the language.
  EXPECT_EQ(Label(game, "Title"), "<b>Tumbo</b> <color=#e07020>Kruffel</color>")
      << "rich text, the same everywhere";
  game.Start("game_rate_later.json", "LevelSelect");
  game.Step(1);
  EXPECT_EQ(Label(game, "Title"), l.chooseLevel);
  EXPECT_EQ(Label(game, "World 1"), l.world1);
  // "The road" is the name of the object, which stays the same in every language; only its label
  // is translated.
  EXPECT_EQ(Label(game, "The road"), l.levelRoad);
  game.Start("game_rate_later.json", "Level3");
  game.Step(1);
  EXPECT_EQ(Label(game, "Home Button"), l.home);
  // No frame is stepped between opening the panel and reading its label, so the text has to be
  // filled during SetActive.
  game.Find("Pause Panel")->SetActive(true);
  EXPECT_EQ(Label(game, "Pause Text"), l.pauseHelp) << "filled when the panel opens";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// each language name has to meet that and no language may have two rows.
INSTANTIATE_TEST_SUITE_P(Languages, GameLanguage, testing::ValuesIn(kLanguages),
                         [](const testing::TestParamInfo<Labels>& info) {
                           return std::string(engine::SystemLanguageName(info.param.language));
                         });

TEST(GameLanguageChoice, TheMenuDropDownSwitchesTheDeviceLanguageAndEveryLabel) {
  engine::LogCapture log;
  GameRun game;
  // Set explicitly, so that the first checks and option 0 do not depend on the default language.
  engine::Application::SetSystemLanguage(SystemLanguage::English);
  game.Start("game_rate_later.json");
  game.Step(1);
  auto* dropdown = game.Find("Language")->GetComponent<engine::Dropdown>();
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(dropdown->value(), 0) << "it shows the active language";
  EXPECT_EQ(Label(game, "Language"), "English");
  // Starts at option 1 because 0 is already selected and would change nothing; 0 comes last, which
  // tests the way back to English.
  for (const auto& [option, language, play] : {std::tuple{1, SystemLanguage::French, "Jouer"},
                                               std::tuple{2, SystemLanguage::ChineseSimplified, "开始"},
                                               std::tuple{3, SystemLanguage::ChineseTraditional, "開始"},
                                               std::tuple{0, SystemLanguage::English, "Play"}}) {
    // The language and the label are both read with no frame in between, so the switch must be
    // complete when SetValue returns.
    dropdown->SetValue(option);
    EXPECT_EQ(engine::Application::systemLanguage(), language);
    EXPECT_EQ(Label(game, "Play Button"), play) << "the labels were filled again";
  }
  // The loop ended on English, so French is chosen again; a next scene in French can then only
  // come from the drop-down's choice.
  dropdown->SetValue(1);
  EXPECT_EQ(Label(game, "Mail Button"), "Écris-nous");
  game.Find("Menu UI")->GetComponent<Oskavel::Tools::LoadScene>()->Load();
  game.Step(200);
  // Stops the test if the load did not finish, since the menu has a "Title" as well and the check
  // below would read the wrong one.
  ASSERT_EQ(game.scene(), "LevelSelect");
  EXPECT_EQ(Label(game, "Title"), "Choisis un niveau") << "the next scene speaks the chosen language";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
