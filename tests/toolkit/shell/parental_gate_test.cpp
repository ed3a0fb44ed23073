/*
 * Exercises the parental gate by generating scenes, opening checks and pressing answer buttons as
 * a user would. NewControl opens a check with a callback, ButtonAnswer passes it true or false,
 * and hiding the panel followed by a frame returns the gate to idle. While idle, type is 0 and
 * idGoodAnswers is -1; during a check the latter is the index of the right text. The last tests
 * reach the same gate through the link and mail buttons, which open a URL after a right answer.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/app/application.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/selectable.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/shell/launch_link.hpp"
#include "toolkit/shell/parental_check_manager.hpp"
#include "toolkit/shell/send_mail.hpp"

namespace {

using Oskavel::Tools::ParentalCheckManager;

/// A gate with `answers` answer buttons; each press reports its index and
/// closes the panel when `closeOnAnswer`.
std::string GateObject(int answers, bool closeOnAnswer) {
  std::ostringstream s;
  s << R"({"name": "Gate", "id": "gate", "components": [{"type": "Canvas"}, {"type": "ParentalCheckManager"}],
    "children": [{"name": "Panel", "id": "panel", "children": [
      {"name": "QUESTION", "components": [{"type": "Text"}]},
      {"name": "Answers", "children": [)";
  for (int i = 0; i < answers; ++i) {
    // The answer action comes first in the list and the optional closing action second. Targets
    // are given by id, so the ids "gate" and "panel" must match those in the header text above.
    s << (i ? "," : "") << R"({"name": "Answer )" << i << R"(", "components": [{"type": "Button", "onClick": [
        {"target": "gate#ParentalCheckManager", "operation": "ButtonAnswer", "argument": )"
      << i << "}"
      << (closeOnAnswer ? R"(, {"target": "panel", "operation": "SetActive", "argument": false})" : "")
      << R"(]}], "children": [{"name": "Label", "components": [{"type": "Text"}]}]})";
  }
  s << "]}]}]}";
  return s.str();
}

class Gate : public tumbo_test::WorldTest {
 protected:
  void Load(const std::string& objects) {
    content.Write("scenes/Gate.json", R"({"objects": [)" + objects + "]}");
    world().scenes().LoadSceneNow("Gate");
    Step(1);
  }
  // Dereferences the instance, so a gate must be loaded. Tests that expect none compare Instance()
  // with null instead.
  ParentalCheckManager& gate() { return *ParentalCheckManager::Instance(); }
  /// Any object of that name, active or not (the last one loaded); null if none.
  engine::GameObject* Maybe(const std::string& name) {
    engine::GameObject* found = nullptr;
    for (engine::GameObject* o : world().AllObjects()) {
      // Objects marked for destruction can still be listed, and skipping them lets a test see a
      // destroyed gate as gone.
      if (o->name == name && !o->IsDestroying()) found = o;
    }
    return found;
  }
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* o = Maybe(name);
    if (o == nullptr) throw std::runtime_error("no object " + name);
    return *o;
  }
  // Calls the click handler directly, without a pointer position. Find also returns inactive
  // objects, so buttons under a hidden panel can be pressed too.
  void Press(int i) {
    engine::PointerEventData data;
    Find("Answer " + std::to_string(i)).GetComponent<engine::Button>()->OnPointerClick(data);
  }
  /// Opens a plain check that appends each answer to `answers`.
  void Ask(std::vector<bool>& answers) {
    // The vector is captured by reference and must outlive the check. The loop below declares one
    // per round and closes the gate before that round ends.
    gate().NewControl([&answers](bool pass) { answers.push_back(pass); });
  }
  [[nodiscard]] std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    for (const auto& t : gate().answer) texts.push_back(t->text);
    return texts;
  }
};

TEST_F(Gate, QuestionsUseOnlyTheAllowedSignsAndAnswersAreDistinctWithOneRight) {
  Load(GateObject(4, false));
  std::set<std::string> signs;
  // Questions vary, so many rounds are played: the rules are checked on each one, and all three
  // signs must have turned up by the end.
  for (int round = 0; round < 300; ++round) {
    std::vector<bool> answers;
    Ask(answers);
    ASSERT_EQ(gate().type, 1);
    // The text is read as tokens separated by spaces, for example "7 - 3 ?", so the trailing mark
    // must stand apart from the second number.
    std::istringstream q(gate().question->text);
    int a = 0, b = 0;
    std::string sign, mark;
    q >> a >> sign >> b >> mark;
    ASSERT_EQ(mark, "?") << gate().question->text;
    ASSERT_TRUE(a >= 1 && a <= 8 && b >= 1 && b <= 8) << gate().question->text;
    signs.insert(sign);
    int result = a + b;
    if (sign == "-") {
      // A smaller second number keeps differences at 1 or more. With 2 or 5 as a factor, products
      // reach at most 5 x 8 = 40, so right answers stay inside the range [1, 45) checked below.
      EXPECT_LT(b, a);
      result = a - b;
    } else if (sign == "x") {
      EXPECT_TRUE(a == 2 || b == 2 || a == 5 || b == 5) << gate().question->text;
      result = a * b;
    } else {
      EXPECT_EQ(sign, "+");
    }
    const std::vector<std::string> shown = Shown();
    EXPECT_EQ(shown[gate().idGoodAnswers], std::to_string(result));
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size()) << "duplicate answer";
    for (const std::string& n : shown) EXPECT_TRUE(std::stoi(n) >= 1 && std::stoi(n) < 45) << n;
    Find("Panel").SetActive(false);
    Step(1);
    ASSERT_EQ(gate().type, 0) << "the hidden panel resets the gate";
  }
  EXPECT_EQ(signs, (std::set<std::string>{"+", "-", "x"}));
}

TEST_F(Gate, EveryPressWhileOpenIsAnsweredAndOnlyTheFirstCallerIsHeard) {
  Load(GateObject(3, false));
  EXPECT_EQ(Find("Gate").GetComponent<engine::Canvas>()->sortingOrder, 32767);
  EXPECT_FALSE(Find("Panel").activeSelf()) << "hidden at set-up";
  std::vector<bool> first, second;
  Ask(first);
  Ask(second);
  EXPECT_TRUE(Find("Panel").activeSelf());
  const int right = gate().idGoodAnswers;
  // Adding 1 modulo the number of buttons gives a valid index that is certainly wrong. The panel
  // stays open in this scene, so the right press that follows belongs to the same check.
  Press((right + 1) % 3);
  Press(right);
  EXPECT_EQ(first, (std::vector<bool>{false, true}));
  EXPECT_TRUE(second.empty());

  Find("Panel").SetActive(false);
  Step(1);
  // The reset is seen after a frame has run, not straight after the panel is hidden. The press on
  // the closed gate must leave the first caller's two results as they were.
  EXPECT_EQ(gate().idGoodAnswers, -1);
  Press(0);
  EXPECT_EQ(first.size(), 2u) << "a closed gate answers no one";
  Ask(second);
  Press(gate().idGoodAnswers);
  EXPECT_EQ(second, (std::vector<bool>{true})) << "idle again after the panel closed";

  gate().SetEnabled(false);
  EXPECT_EQ(gate().type, 0) << "disabling resets";
}

TEST_F(Gate, AnswerTextsBeyondTheAvailableNumbersStayEmptyAndNoTextsNeverPass) {
  // Fifty texts exceed the 44 whole numbers from 1 to 44, so six stay empty. The right answer must
  // be among the filled ones.
  Load(GateObject(50, false));
  std::vector<bool> answers;
  Ask(answers);
  const std::vector<std::string> shown = Shown();
  const auto filled =
      std::count_if(shown.begin(), shown.end(), [](const std::string& s) { return !s.empty(); });
  EXPECT_EQ(filled, 44) << "43 distinct wrong numbers in [1, 45) and the result";
  EXPECT_FALSE(shown[gate().idGoodAnswers].empty());

  Restart();
  Load(
      R"({"name": "Gate", "components": [{"type": "ParentalCheckManager"}], "children": [{"name": "Panel"}]})");
  Ask(answers);
  EXPECT_TRUE(log.ContainsError("no answer texts"));
  answers.clear();
  gate().ButtonAnswer(0);
  // An idle gate holds -1 as its right index, so this argument checks that a match with "no
  // answer" does not count as a pass.
  gate().ButtonAnswer(-1);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST_F(Gate, ASecondGateDestroysItselfAndTheInstanceGoesWithItsObject) {
  Load(GateObject(2, true) + R"(, {"name": "Other", "components": [{"type": "ParentalCheckManager"}]})");
  EXPECT_EQ(Maybe("Other"), nullptr);
  EXPECT_EQ(&gate().gameObject(), Maybe("Gate"));
  // Destruction is completed by the following frame, after which the static instance must be null
  // and not point at the dead component.
  engine::Destroy(&Find("Gate"));
  Step(1);
  EXPECT_EQ(ParentalCheckManager::Instance(), nullptr);
}

// The demo's gate panel closes on every answer press, right or wrong.
TEST_F(Gate, LinksAndMailOpenOnlyAfterTheRightAnswerWithEscapedTexts) {
  engine::Application::SetRecordUrls(true);
  engine::Application::SetProductName("Tumbo & Co");
  Load(GateObject(3, true) + R"(,
    {"name": "Link", "components": [{"type": "Button"}, {"type": "LaunchLink", "link": "https://example.org/games"}]},
    {"name": "Mail", "components": [{"type": "Button"}, {"type": "SendMail", "email": "help@example.org",
      "body": "it broke?&x=1 #2"}]})");
  auto click = [&](const char* name) {
    engine::PointerEventData data;
    Find(name).GetComponent<engine::Button>()->OnPointerClick(data);
  };
  struct Case {
    const char* button;
    std::string url;
  };
  // Growth is measured against a starting count, because the recorded list may already hold URLs
  // from earlier activity.
  size_t before = engine::Application::OpenedUrls().size();
  for (const Case& c : {Case{"Link", "https://example.org/games"},
                        Case{"Mail",
                             "mailto:help@example.org?subject=Bug%20Tumbo%20%26%20Co%20Android"
                             "&body=it%20broke%3F%26x%3D1%20%232"}}) {
    click(c.button);
    Press((gate().idGoodAnswers + 1) % 3);
    EXPECT_FALSE(Find("Panel").activeSelf()) << c.button << ": the panel closes on a wrong answer too";
    // This frame lets the gate notice its closed panel and go idle; otherwise the next click would
    // meet a check still in progress and be ignored.
    Step(1);
    const auto& urls = engine::Application::OpenedUrls();
    EXPECT_EQ(urls.size(), before) << c.button;
    click(c.button);
    Press(gate().idGoodAnswers);
    Step(1);
    ASSERT_EQ(urls.size(), before + 1) << c.button;
    EXPECT_EQ(urls.back(), c.url);
    before = urls.size();
  }
}

// Covers two separate gaps: link and mail components without a Button report an error on loading,
// while a working button without a gate leaves the URL list unchanged.
TEST_F(Gate, ButtonsWithoutAButtonOrAGateOpenNothing) {
  engine::Application::SetRecordUrls(true);
  Load(R"({"name": "Link", "components": [{"type": "LaunchLink", "link": "https://example.org"}]},
          {"name": "Mail", "components": [{"type": "SendMail"}]},
          {"name": "Lone", "components": [{"type": "Button"}, {"type": "LaunchLink", "link": "https://example.org"}]})");
  EXPECT_TRUE(log.ContainsError("No Button Component to launch."));
  EXPECT_TRUE(log.ContainsError("No Button Component to send."));
  const size_t before = engine::Application::OpenedUrls().size();
  engine::PointerEventData data;
  Find("Lone").GetComponent<engine::Button>()->OnPointerClick(data);
  Step(1);
  EXPECT_EQ(engine::Application::OpenedUrls().size(), before) << "no gate in the scene";
}

}  // namespace
