// The menu's ways out of the game: "more games" and "mail us" open only
// behind the parental gate, whose panel closes on every answer; and the
// rating prompt on its schedule of starts, kept in the preferences.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/selectable.hpp"
#include "game/demo/game_run.hpp"
#include "toolkit/shell/parental_check_manager.hpp"

namespace {

using Oskavel::Tools::ParentalCheckManager;
using tumbo_test::GameRun;

// These strings are compared whole with the entries of OpenedUrls(), so the percent-encoding of
// the mail subject and body has to match character for character.
const std::string kMoreGames = "https://www.oskavel.com/games";
const std::string kMail =
    "mailto:support@oskavel.com?subject=Bug%20Tumbo%20Kruffel%20Android&body=Tell%20us%20what%20happened%3A";
const std::string kStore = "https://play.google.com/store/apps/details?id=com.oskavel.tumbo";

TEST(GameGate, AWrongAnswerOpensNothingTheRightOneOpensTheLinkAndTheMail) {
  engine::LogCapture log;
  GameRun game;
  game.Start("game_gate.json");
  engine::GameObject* panel = game.Find("Gate Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  // One checkpoint of the replay. The urls are cumulative: frame 110 expects a closed panel and
  // still an empty list, which is how the wrong answer shows, while frame 310 expects both links
  // in the order they were opened.
  struct Check {
    int frame;
    bool open;
    std::vector<std::string> urls;
  };
  // "More games", a wrong answer; "more games", the right one; "mail us", the right one.
  for (const Check& c :
       {Check{70, true, {}}, Check{110, false, {}}, Check{170, true, {}}, Check{210, false, {kMoreGames}},
        Check{270, true, {kMoreGames}}, Check{310, false, {kMoreGames, kMail}}}) {
    game.StepTo(c.frame);
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    EXPECT_EQ(panel->activeSelf(), c.open);
    EXPECT_EQ(engine::Application::OpenedUrls(), c.urls);
  }
  EXPECT_EQ(ParentalCheckManager::Instance()->type, 0) << "the closed panel left the gate idle";
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

// The parameter is the zero-based index of the answer button to press.
class GameGateAnswer : public testing::TestWithParam<int> {};

// Registers its own handler with the gate, presses one button and compares what was heard with the
// gate's idGoodAnswers. With parameter 1 it presses "Answer 2" and expects true only if
// idGoodAnswers is 1, so the three runs cover the right button and both wrong ones.
TEST_P(GameGateAnswer, EveryAnswerButtonReportsOnceAndClosesThePanel) {
  GameRun game;
  game.Start("game_rate_later.json");
  game.Step(1);
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  ASSERT_NE(gate, nullptr);
  // Ties the gate to the Values(0, 1, 2) below; a different number of answers needs both changed.
  ASSERT_EQ(gate->answer.size(), 3u);
  // A list rather than a single bool, so that a handler called twice, or not at all, fails the
  // comparison too.
  std::vector<bool> heard;
  gate->NewControl([&heard](bool pass) { heard.push_back(pass); });
  // Copied before the click, so the comparison uses the answer that was valid when the button was
  // pressed.
  const int good = gate->idGoodAnswers;
  engine::GameObject* button = game.Find("Answer " + std::to_string(GetParam() + 1));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(gate->panel->activeSelf());
  button->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(heard, std::vector<bool>{GetParam() == good});
  EXPECT_FALSE(gate->panel->activeSelf()) << "the answer closed the panel";
  // The panel has to be closed as soon as the click returns, but the gate's type is only checked
  // two frames later.
  game.Step(2);
  EXPECT_EQ(gate->type, 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameGateAnswer, testing::Values(0, 1, 2));

/// Whether the rating prompt shows once the menu has started.
bool PromptShown(GameRun& game) {
  // The scene just started must hold a "Rate Prompt", since the result of Find is used directly.
  game.Step(2);
  return game.Find("Rate Prompt")->activeSelf();
}

// One GameRun lives through all the starts, so the counters kept in the preferences carry over.
// Starts 1 to 7 show nothing and start 8 shows the prompt; after Later, starts 9 to 12 show
// nothing and start 13 shows it again; after Yes, starts 14 to 21 stay quiet.
TEST(GameRating, ThePromptComesAtTheEighthStartThenFiveStartsAfterLaterAndNeverAfterRating) {
  engine::LogCapture log;
  GameRun game;
  int start = 0;
  auto startMenu = [&](const char* recording) {
    // Counted before the launch, and a failure message is built after the condition has run, so
    // the first failing start is reported as 1, not 0.
    ++start;
    game.Start(recording);
    return PromptShown(game);
  };
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(startMenu("game_rate_later.json")) << "start " << start;
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rateme"), 7);
  EXPECT_TRUE(startMenu("game_rate_later.json")) << "start 8";
  game.StepTo(120);
  EXPECT_FALSE(game.Find("Rate Prompt")->activeSelf()) << "Later closed it";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("shown"), 1);
  game.Quit();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(startMenu("game_rate_later.json")) << "start " << start;
  // This start plays another recording, because here the prompt is answered with Yes instead of
  // Later.
  EXPECT_TRUE(startMenu("game_rate_yes.json")) << "the fifth start after Later";
  game.StepTo(200);
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{kStore}) << "Yes, then the gate";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("shown"), 2);
  EXPECT_FALSE(game.Find("Rate Prompt")->activeSelf());
  game.Quit();
  // Eight starts outlast the wait of five that follows Later and equal the first wait of eight, so
  // neither schedule can still be running.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(startMenu("game_rate_later.json")) << "start " << start;
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

}  // namespace
