/*
 * Plays whole game starts to check when the rating prompt appears and where its answers lead.
 * Preferences live in a temporary folder and survive from one simulated start to the next, while
 * the world is rebuilt. A "yes" on either page passes through the parental gate before a store
 * page or mail is opened and the prompt closes. The stored "shown" value is 2 once the player has
 * given a final answer.
 */
#include "toolkit/shell/rate_me.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/application.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/shell/parental_check_manager.hpp"
#include "toolkit/touch/touch_event_manager.hpp"

namespace {

using engine::PlayerPrefs;
using Oskavel::Tools::ParentalCheckManager;
using Oskavel::Tools::RateMe;

// The prompt with its two pages, and a gate whose three answers do not close
// the panel (the test closes it).
constexpr const char* kScene = R"({"objects": [
  {"name": "Prompt", "id": "prompt", "active": false, "children": [
    {"name": "Enjoy", "id": "enjoy"}, {"name": "Feedback", "id": "feedback"}]},
  {"name": "Rating", "components": [{"type": "RateMe", "container": "prompt", "enjoy": "enjoy",
    "feedback": "feedback", "storePageGoogle": "https://store.example/tumbo",
    "emailAddress": "hello@example.org", "subject": "Tumbo: ideas & more", "text": "I like it?"}]},
  {"name": "Gate", "components": [{"type": "ParentalCheckManager"}], "children": [{"name": "Panel", "children": [
    {"name": "Answer 0", "components": [{"type": "Text"}]}, {"name": "Answer 1", "components": [{"type": "Text"}]},
    {"name": "Answer 2", "components": [{"type": "Text"}]}]}]}]})";

class RateMeTest : public tumbo_test::WorldTest {
 protected:
  RateMeTest() {
    // The data path is set before the preferences are reset, so they are read from and written to
    // this test's own folder.
    engine::Application::SetPersistentDataPath(data.path());
    engine::Application::SetRecordUrls(true);
    PlayerPrefs::ResetForTests();
    content.Write("scenes/Menu.json", kScene);
  }
  // Preferences are static state and would otherwise carry over into the next test.
  ~RateMeTest() override { PlayerPrefs::ResetForTests(); }

  /// One game start: the menu scene loaded afresh, the preferences read from
  /// their file.
  void StartGame() {
    Restart();
    // Dropping the values in memory means that a count the component failed to save would be lost
    // here, and the schedule tests would notice.
    PlayerPrefs::ResetForTests();
    world().scenes().LoadSceneNow("Menu");
    Step(1);
  }
  [[nodiscard]] bool PromptShown() {
    const RateMe* r = rate();
    return r->container->activeSelf();
  }
  RateMe* rate() { return engine::FindObjectOfType<RateMe>(); }
  // Needs an open check with three answers, as in the scene above; the modulo gives a wrong but
  // valid index.
  void AnswerGate(bool right) {
    ParentalCheckManager* gate = ParentalCheckManager::Instance();
    gate->ButtonAnswer(right ? gate->idGoodAnswers : (gate->idGoodAnswers + 1) % 3);
  }
  /// Plays starts until the prompt shows; the number of starts it took (0
  /// when it did not within `limit`).
  int StartsUntilPrompt(int limit) {
    // Stops at the first start that shows the prompt and leaves that scene loaded, so the caller
    // can answer the prompt directly.
    for (int i = 1; i <= limit; ++i) {
      StartGame();
      if (PromptShown()) return i;
    }
    return 0;
  }

  tumbo_test::TempDir data;
};

TEST_F(RateMeTest, TheScheduleCountsStartsAndRemembersTheAnswer) {
  EXPECT_EQ(StartsUntilPrompt(20), 8) << "seven starts only count";
  EXPECT_TRUE(rate()->enjoy->activeSelf());
  EXPECT_FALSE(rate()->feedback->activeSelf());
  EXPECT_TRUE(Oskavel::Tools::TouchEventManager::Instance()->paused);
  rate()->EnjoyResponse("quit");
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(Oskavel::Tools::TouchEventManager::Instance()->paused);
  // Counting begins anew after "quit", and the wait is shorter than the first one: 5 starts
  // instead of 8.
  EXPECT_EQ(StartsUntilPrompt(20), 5) << "put off: the fifth start after the prompt";

  rate()->EnjoyResponse("no");
  EXPECT_TRUE(rate()->feedback->activeSelf());
  EXPECT_FALSE(rate()->enjoy->activeSelf());
  rate()->FeedBackResponse("maybe");
  EXPECT_TRUE(PromptShown()) << "an unknown response does nothing";
  rate()->FeedBackResponse("no");
  EXPECT_FALSE(PromptShown());
  // Thirty starts go well past both waits, 8 and 5, so a prompt that was merely postponed would
  // show up.
  EXPECT_EQ(StartsUntilPrompt(30), 0) << "never asked again";
  EXPECT_EQ(PlayerPrefs::GetInt("shown"), 2);
}

TEST_F(RateMeTest, YesGoesThroughTheGateToTheStoreOrAnEscapedMail) {
  struct Case {
    bool feedbackPage;
    std::string url;
  };
  for (const Case& c : {Case{false, "https://store.example/tumbo"},
                        Case{true,
                             "mailto:hello@example.org?subject=Tumbo%3A%20ideas%20%26%20more"
                             "&body=I%20like%20it%3F"}}) {
    // Writes a state in which the very next start shows the prompt, avoiding the long count. Save
    // is needed because StartGame discards unsaved values.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("shown", 1);
    PlayerPrefs::SetInt("rateme", 5);
    PlayerPrefs::Save();
    StartGame();
    ASSERT_TRUE(PromptShown());
    // Answering "no" on the first page leads to the feedback page, whose "yes" opens the mail
    // instead of the store.
    if (c.feedbackPage) rate()->EnjoyResponse("no");
    const size_t before = engine::Application::OpenedUrls().size();
    auto yes = [&] { c.feedbackPage ? rate()->FeedBackResponse("yes") : rate()->EnjoyResponse("yes"); };
    yes();
    // The gate panel stays open after the wrong answer, so the right one below goes to the same
    // check without another "yes".
    AnswerGate(false);
    EXPECT_TRUE(PromptShown()) << "a failed gate changes nothing";
    EXPECT_EQ(engine::Application::OpenedUrls().size(), before);
    AnswerGate(true);
    ASSERT_EQ(engine::Application::OpenedUrls().size(), before + 1);
    EXPECT_EQ(engine::Application::OpenedUrls().back(), c.url);
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(PlayerPrefs::GetInt("shown"), 2);
  }
}

}  // namespace
