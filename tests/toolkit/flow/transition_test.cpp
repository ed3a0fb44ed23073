/*
 * Runs scene changes behind an animated curtain and checks what happens, and in which order. Test
 * components and a handler on the curtain append to one shared list, so a single vector comparison
 * covers both announced phases and waking objects. The fixture writes the build list, animator,
 * curtain template and scenes as content, loads A and steps one frame before it attaches its
 * handler. A test then makes a request, steps frames until the curtain stops loading, and reads
 * the story, the loaded scenes and the error log. The list is static and outlives each world, so
 * the fixture clears it.
 */
#include "toolkit/flow/transition.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/null_controller.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/flow/launch_level.hpp"
#include "toolkit/flow/load_scene.hpp"
#include "toolkit/playback/controller.hpp"

namespace Tests {

/// What happened, in order: announced phases and scene objects waking.
std::vector<std::string>& Story() {
  // The list is static because components created from scene files have no pointer to the running
  // test, so they reach the story through this function.
  static std::vector<std::string> story;
  return story;
}

/// Writes "wake <object name>" to the story when it wakes.
class Waker : public engine::MonoBehaviour {
 public:
  void Awake() override { Story().push_back("wake " + name()); }
  static void Describe(engine::Fields<Waker>&) {}
};
// The string is the type name scene files use, so it must match the "type" written in the
// fixture's JSON.
TUMBO_COMPONENT(Waker, "Tests.Waker");

/// Writes "<object name> <id>" to the story for each container id played.
class StoryController : public tumbo_test::NullController {
 public:
  void Play(const std::string& id) override { Story().push_back(name() + " " + id); }
  static void Describe(engine::Fields<StoryController>&) {}
};
TUMBO_COMPONENT(StoryController, "Tests.StoryController");

}  // namespace Tests

namespace {

using Oskavel::Tools::LoadScene;
using Oskavel::Tools::Transition;
using Oskavel::Tools::TransitionEvent;
using Oskavel::Tools::TransitionState;

// The phases of one full run with the wakes left out. It holds for a curtain-only run too, since
// Loaded is announced even when no scene is loaded.
const std::vector<std::string> kPhases = {"PreClosing", "Closing", "Closed", "Loaded",
                                          "PreOpening", "Opening", "Open"};

/// Scenes A, B and C of the build list, each with a waking object and the
/// curtain (an animator whose closing and opening states last 0.5 s) as its
/// last object, as the game's scenes have it. The test starts in A.
class TransitionTest : public tumbo_test::WorldTest {
 protected:
  TransitionTest() {
    Tests::Story().clear();
    content.Write("build.json", R"({"scenes": ["A", "B", "C"]})");
    // Closing and Opening leave at exit time 1, the end of their 0.5 s, for the looping Closed and
    // Open states. The trigger "Nothing" is a parameter that no transition uses, so setting it
    // moves nothing; a fault case relies on that.
    content.Write("resources/Animators/Curtain.json", R"({"type": "AnimatorController",
      "parameters": [{"name": "Close", "type": "Trigger"}, {"name": "Open", "type": "Trigger"},
                     {"name": "Nothing", "type": "Trigger"}],
      "layers": [{"name": "Base Layer", "defaultState": "Open",
        "states": [{"name": "Open", "length": 1, "loop": true}, {"name": "Closing", "length": 0.5},
                   {"name": "Closed", "length": 1, "loop": true}, {"name": "Opening", "length": 0.5}],
        "transitions": [
          {"from": "Any", "to": "Closing", "conditions": [{"mode": "If", "parameter": "Close"}]},
          {"from": "Any", "to": "Opening", "conditions": [{"mode": "If", "parameter": "Open"}]},
          {"from": "Closing", "to": "Closed", "hasExitTime": true, "exitTime": 1},
          {"from": "Opening", "to": "Open", "hasExitTime": true, "exitTime": 1}]}]})");
    // Both triggers name the item "curtain", the template's own id, so the transition drives the
    // animator on its own object.
    content.Write("templates/Curtain.json", R"({"name": "Curtain", "id": "curtain",
      "components": [{"type": "Animator", "controller": "asset:resources/Animators/Curtain"},
        {"type": "Oskavel.Tools.Transition", "triggerTimeout": 0.5,
         "inTrigger": {"item": "curtain", "trigger": "Close"},
         "outTrigger": {"item": "curtain", "trigger": "Open"}}]})");
    for (const char* scene : {"A", "B", "C"}) {
      // The waking object takes the scene's name, so loading B writes "wake B" to the story.
      content.Write(std::string("scenes/") + scene + ".json",
                    std::string(R"({"objects": [{"name": ")") + scene +
                        R"(", "components": [{"type": "Tests.Waker"}]}, {"template": "Curtain"}]})");
    }
    // Scene A comes in without a transition, and its object's wake lands in the story; the clear
    // below drops it, so each test starts from an empty list.
    world().scenes().LoadSceneNow("A");
    Step();  // the curtain starts: hidden and kept across loads
    Tests::Story().clear();
    curtain = Transition::Instance();
    // The phase and its time are written together, so times gets one entry for each announced
    // phase. This handler is added before those of the tests, so a phase stands in the story
    // before what a later listener writes for it.
    curtain->AddHandler([this](Transition&, const TransitionEvent& e) {
      Tests::Story().push_back(Oskavel::Tools::TransitionStateName(e.state));
      times.push_back(engine::Time::time());
    });
  }

  /// Frames until the curtain is idle (at most `limit`).
  void RunToIdle(int limit = 600) {
    // The limit ends the loop if a transition never finishes, and the expectations after it then
    // fail instead of the test hanging.
    for (int i = 0; i < limit && curtain->loading(); ++i) Step();
  }
  [[nodiscard]] std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    // Tests compare the whole list, so a scene that should have been unloaded fails them as surely
    // as a missing one.
    for (int i = 0; i < world().scenes().sceneCount(); ++i)
      names.push_back(world().scenes().GetSceneAt(i)->name);
    return names;
  }
  // Drops only the lines that start with "wake "; other text a test adds to the story stays in the
  // result.
  [[nodiscard]] static std::vector<std::string> Phases() {
    std::vector<std::string> phases;
    for (const std::string& line : Tests::Story()) {
      if (!line.starts_with("wake ")) phases.push_back(line);
    }
    return phases;
  }
  // Wakes have no entry in times and so don't advance the index: in PreClosing, Closing, Closed,
  // "wake B", Loaded, the last reads times[3]. A phase that was not announced gives -1.
  [[nodiscard]] float TimeOf(const std::string& phase) const {
    size_t at = 0;
    for (const std::string& line : Tests::Story()) {
      if (line.starts_with("wake ")) continue;
      if (line == phase) return times[at];
      ++at;
    }
    return -1;
  }

  // Not owned. The curtain is kept across loads, so the pointer still holds after scene A is gone.
  Transition* curtain = nullptr;
  std::vector<float> times;
};

TEST_F(TransitionTest, ASceneChangeAnnouncesEveryPhaseInOrderAroundTheNewScene) {
  ASSERT_NE(curtain, nullptr);
  EXPECT_FALSE(curtain->gameObject().activeSelf()) << "hidden while idle";
  const engine::Animator* animator = curtain->GetComponent<engine::Animator>();
  bool openedAtOpen = false;
  curtain->AddHandler([&](Transition&, const TransitionEvent& e) {
    if (e.state != TransitionState::Open) return;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // Open may be announced in a frame where the animator has not yet left Opening, so the last
    // hundredth of that state counts as open: 0.495 s or more of its 0.5 s.
    openedAtOpen = state.IsName("Open") || (state.IsName("Opening") && state.normalizedTime >= 0.99f);
  });
  curtain->LoadSceneByName_Transition("B", {}, 0);
  EXPECT_TRUE(curtain->loading()) << "set before the call returns";
  EXPECT_TRUE(curtain->gameObject().activeSelf());
  // No frame has been stepped yet, so the first phase is announced inside the request itself.
  EXPECT_EQ(Tests::Story(), std::vector<std::string>{"PreClosing"});
  RunToIdle();

  // The new scene's objects wake between Closed and Loaded, so nothing of B starts while the old
  // scene can still be seen, and a Loaded listener finds B awake.
  EXPECT_EQ(Tests::Story(), (std::vector<std::string>{"PreClosing", "Closing", "Closed", "wake B", "Loaded",
                                                      "PreOpening", "Opening", "Open"}));
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"B"});
  EXPECT_TRUE(openedAtOpen) << "Open comes once the curtain has opened";
  EXPECT_GE(TimeOf("Loaded") - TimeOf("Closed"), curtain->delay - 1e-4f) << "the minimum delay";
  // Phases fall on frames, so the measured time may miss the state's length a little; 0.48 s to
  // 0.52 s passes.
  EXPECT_NEAR(TimeOf("Closed") - TimeOf("Closing"), 0.5f, 0.02f) << "closing lasts its state's length";
  EXPECT_FALSE(curtain->gameObject().activeSelf());
  // A finished scene load leaves an empty handle, unlike the curtain-only run tested further down.
  EXPECT_FALSE(curtain->coroutine());
  EXPECT_EQ(Transition::Instance(), curtain) << "B's own curtain is a duplicate and goes";
  // The argument makes the search count inactive objects, which it must, as the idle curtain is
  // hidden. A count of one shows that B's duplicate is destroyed and not just switched off.
  EXPECT_EQ(world().FindObjectsOfType<Transition>(true).size(), 1u);
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(TransitionTest, ARequestDuringAnotherIsRefusedButKeepsItsPreDelay) {
  curtain->LoadSceneByName_Transition("B", {}, 0);
  Step(10);
  // The request for C is refused because B is under way, yet its third argument is stored in
  // preDelay at once.
  curtain->LoadSceneByName_Transition("C", {}, 0.75f);
  EXPECT_FLOAT_EQ(curtain->preDelay, 0.75f);
  // Refused as well, but its wait of 0 is not stored: preDelay is still 0.75 at the end.
  curtain->InOutTransition({}, 0.0f, {});
  RunToIdle();
  EXPECT_EQ(Phases(), kPhases) << "one transition";
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"B"});
  EXPECT_FLOAT_EQ(curtain->preDelay, 0.75f) << "stored for the next one";
}

TEST_F(TransitionTest, SecondaryScenesAreAddedAfterTheMainOneAndLeaveWithIt) {
  auto* request = world().CreateGameObject("Menu")->AddComponent<LoadScene>();
  request->sceneToLoad = "B";
  // The empty name stands for an unfilled slot and is skipped, so B with {"", "C"} gives {"B",
  // "C"}.
  request->secondaryToLoad = {"", "C"};
  EXPECT_EQ(request->GetScenesToLoad(), (std::vector<std::string>{"B", "C"}));
  request->Load();
  RunToIdle();
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"B", "C"}));
  // With two scenes loaded, the main one is the active scene.
  EXPECT_EQ(world().scenes().GetActiveScene()->name, "B");
  // Entries 0 to 2 are PreClosing, Closing and Closed, so the two wakes must be entries 3 and 4.
  const std::vector<std::string> wakes = {Tests::Story()[3], Tests::Story()[4]};
  EXPECT_EQ(wakes, (std::vector<std::string>{"wake B", "wake C"})) << "after Closed, B first";

  curtain->LoadSceneByName_Transition("A", {}, 0);
  RunToIdle();
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"A"}) << "C went with B";
  // Looks for C's object as well as its name in the scene list, so an object left behind by the
  // unloaded scene would show.
  EXPECT_EQ(engine::GameObject::Find("C"), nullptr);
}

TEST_F(TransitionTest, TheCallersConditionHoldsTheCurtainClosed) {
  bool ready = false;
  curtain->LoadSceneByName_Transition(
      "B", [&] { return ready; }, 0);
  // Far more frames than the load needs: the scene is in and Loaded is announced, but PreOpening
  // waits for the condition. The condition reads ready by reference, so changing the variable
  // below lets the curtain open.
  Step(300);
  EXPECT_EQ(Phases().back(), "Loaded");
  ready = true;
  RunToIdle();
  EXPECT_EQ(Phases(), kPhases);
}

TEST_F(TransitionTest, CurtainOnlyRunsItsActionsBehindTheCurtainAndKeepsItsFinishedHandle) {
  std::vector<std::string>& story = Tests::Story();
  float requested = engine::Time::time();
  // Both actions write into the story, which places them among the phases: the first runs after
  // Closed and before Loaded, the second after Open.
  curtain->InOutTransition([&] { story.push_back("half"); }, 2.0f, [&] { story.push_back("over"); });
  RunToIdle();
  EXPECT_EQ(story, (std::vector<std::string>{"PreClosing", "Closing", "Closed", "half", "Loaded",
                                             "PreOpening", "Opening", "Open", "over"}));
  EXPECT_GE(TimeOf("PreOpening") - requested, 2.0f - 1e-4f) << "closing counts towards the wait";
  EXPECT_LT(TimeOf("PreOpening") - requested, 2.1f);
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"A"}) << "no load";
  EXPECT_FALSE(curtain->gameObject().activeSelf());
  // The handle converts to true although its coroutine has ended, so a caller who wants to know
  // whether work is going on has to ask IsRunning or loading().
  EXPECT_TRUE(curtain->coroutine()) << "the finished handle stays";
  EXPECT_FALSE(curtain->coroutine().IsRunning());
}

TEST_F(TransitionTest, AbortAllAnnouncesNothingAndLeavesTheRequestedLoadRunning) {
  // PreClosing is announced inside this call, so the loop that follows has a last phase to read
  // from its first pass.
  curtain->LoadSceneByName_Transition("B", {}, 0);
  while (Phases().back() != "Closed") Step();
  // At Closed the load has already been asked for. Aborting ends the curtain's own sequence and
  // hides it at once, but doesn't take that request back.
  curtain->AbortAll();
  EXPECT_FALSE(curtain->loading());
  EXPECT_FALSE(curtain->gameObject().activeSelf());
  // Enough frames for the load to finish, and for a phase announced by mistake to turn up in the
  // story.
  Step(200);
  EXPECT_EQ(Phases(), (std::vector<std::string>{"PreClosing", "Closing", "Closed"}));
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"B"}) << "the engine finished the load";
  curtain->LoadSceneByName_Transition("C", {}, 0);
  RunToIdle();
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"C"}) << "a new transition runs";
}

// Faults that must not wedge navigation: each still loads (or not) and opens.
struct Fault {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  const char* scene;
  /// Sets the fault up on the curtain.
  void (*arrange)(Transition& curtain);
  /// The request's condition, when it has one.
  bool (*waitFor)();
  // A part of the logged error, not the whole message.
  const char* error;
  // The one scene loaded at the end; it is still A when the requested scene can't be loaded.
  const char* loaded;
};

// The lambdas capture nothing, which lets them convert to the plain function pointers of Fault. A
// null waitFor means the request has no condition.
const Fault kFaults[] = {
    {"ATriggerThatDoesNothing", "B", [](Transition& c) { c.inTrigger.trigger = "Nothing"; }, nullptr,
     "did not react to \"Nothing\"", "B"},
    {"ASceneOutsideTheBuildList", "Elsewhere", [](Transition&) {}, nullptr,
     "no scene \"Elsewhere\" in the build list", "A"},
    {"AListenerThatThrows", "B",
     [](Transition& c) {
       // Throws on Closed, in the middle of a run, so the test sees both that the later phases
       // still come and that later listeners still hear this one.
       c.AddHandler([](Transition&, const TransitionEvent& e) {
         if (e.state == TransitionState::Closed) throw std::runtime_error("broken feedback");
       });
     },
     nullptr, "Transition listener failed on Closed: broken feedback", "B"},
    {"AConditionThatThrows", "B", [](Transition&) {}, []() -> bool { throw std::runtime_error("no answer"); },
     "Transition wait condition failed: no answer", "B"},
};

class TransitionFault : public TransitionTest, public testing::WithParamInterface<Fault> {};

TEST_P(TransitionFault, IsLoggedAndTheCurtainStillOpens) {
  const Fault& fault = GetParam();
  fault.arrange(*curtain);
  std::vector<std::string> late;
  // Added after the fault's own listener, so it comes behind the one that throws and shows that
  // the exception doesn't cut the round of calls short.
  curtain->AddHandler([&](Transition&, const TransitionEvent& e) {
    late.push_back(Oskavel::Tools::TransitionStateName(e.state));
  });
  curtain->LoadSceneByName_Transition(fault.scene,
                                      fault.waitFor ? Transition::Condition(fault.waitFor) : nullptr, 0);
  RunToIdle();
  EXPECT_FALSE(curtain->loading());
  EXPECT_EQ(Phases(), kPhases);
  EXPECT_EQ(late, kPhases) << "listeners after a failing one still hear every phase";
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{fault.loaded});
  EXPECT_TRUE(log.ContainsError(fault.error)) << log.Text();
  EXPECT_FALSE(curtain->gameObject().activeSelf());
}

// The generator names each case by its fault, as in
// Faults/TransitionFault.IsLoggedAndTheCurtainStillOpens/AListenerThatThrows, instead of by its
// index.
INSTANTIATE_TEST_SUITE_P(Faults, TransitionFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

TEST_F(TransitionTest, AListenerWhoseOwnerIsDestroyedIsNotCalled) {
  engine::GameObject* feedback = world().CreateGameObject("Feedback");
  // Any component can serve as an owner. This one also writes "wake Feedback" to the story, which
  // Phases() leaves out.
  engine::Component* owner = feedback->AddComponent<Tests::Waker>();
  int calls = 0;
  // The first listener destroys the second's owner while the phase is announced.
  curtain->AddHandler([&](Transition&, const TransitionEvent& e) {
    if (e.state == TransitionState::Closing) engine::Destroy(feedback);
  });
  // Comes second in the same round of calls: PreClosing counts 1, then the first listener destroys
  // the owner during Closing. The owner must therefore be checked just before each call, not once
  // when the round begins.
  curtain->AddHandler([&](Transition&, const TransitionEvent&) { ++calls; }, owner);
  curtain->LoadSceneByName_Transition("B", {}, 0);
  RunToIdle();
  EXPECT_EQ(calls, 1) << "PreClosing only";
  EXPECT_EQ(Phases(), kPhases);
}

TEST_F(TransitionTest, ALoadWithoutTheCurtainWaitsItsDelayUnlessItsComponentIsDestroyed) {
  // The destroyed case runs first because it leaves A loaded; the other one replaces A with C, and
  // the second round could no longer start from A.
  for (const bool destroyed : {true, false}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "kept");
    auto* request = world().CreateGameObject("Button")->AddComponent<LoadScene>();
    request->sceneToLoad = "C";
    request->useTransition = false;
    request->delay = 0.5f;
    request->Load();
    Step(10);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"A"});
    // The wait belongs to the component, so destroying its object drops the load that was pending.
    if (destroyed) engine::Destroy(&request->gameObject());
    // The first 10 frames fall short of the 0.5 s delay, and 50 in all go past it.
    Step(40);
    EXPECT_EQ(LoadedScenes(), std::vector<std::string>{destroyed ? "A" : "C"});
  }
  EXPECT_TRUE(Phases().empty()) << "no curtain";
}

TEST_F(TransitionTest, SceneListenersTurnPhasesIntoFeedbackAndCinematics) {
  // The % marks where selector() puts the id, so selector("closing") asks the controller
  // "feedback" to play "closing". That is the id of the object holding the StoryController in both
  // scenes.
  const std::string play = R"({"controller": "feedback", "selectedValues": [{"selectedValue": "%"}]})";
  const auto selector = [&](const std::string& id) {
    std::string text = play;
    return text.replace(text.find('%'), 1, id);
  };
  const std::string onTransition = R"({"type": "Oskavel.Tools.OnTransition", "onClosing": [)" +
                                   selector("closing") + R"(], "onLoading": [)" + selector("loading") +
                                   R"(], "onOpening": [)" + selector("opening") + "]}";
  content.Write("scenes/D.json", R"({"objects": [{"name": "D", "id": "feedback", "components": [
      {"type": "Tests.StoryController"}, )" +
                                     onTransition + R"(]}, {"template": "Curtain"}]})");
  content.Write("scenes/E.json", R"({"objects": [{"name": "E", "id": "feedback", "components": [
      {"type": "Tests.StoryController"}, )" +
                                     onTransition + R"(,
      {"type": "CinematicEvent", "typeLaunch": "Transition", "onAwake": [)" +
                                     selector("cinematic") + R"(]}]}, {"template": "Curtain"}]})");
  // The new scenes have to be in the build list before a transition can load them; B and C are not
  // needed here.
  world().scenes().SetBuildList({"A", "D", "E"});
  // The first run only brings D in, and its story is cleared. In the second, D is the scene that
  // leaves and E the one that arrives.
  curtain->LoadSceneByName_Transition("D", {}, 0);
  RunToIdle();
  Tests::Story().clear();
  curtain->LoadSceneByName_Transition("E", {}, 0);
  RunToIdle();
  // The leaving scene hears closing and loading, the arriving one hears opening, and the cinematic
  // starts only after Open. Each feedback line begins with its object's name, which tells the two
  // scenes apart.
  EXPECT_EQ(Tests::Story(),
            (std::vector<std::string>{"PreClosing", "Closing", "D closing", "Closed", "D loading", "Loaded",
                                      "PreOpening", "Opening", "E opening", "Open", "E cinematic"}));
  EXPECT_FALSE(log.ContainsError("")) << log.Text();
}

TEST_F(TransitionTest, OneCallButtons) {
  auto* launch = world().CreateGameObject("Play")->AddComponent<Oskavel::TumboKruffel::LaunchLevel>();
  launch->scene = "C";
  launch->LoadLevelWithTransition();
  EXPECT_TRUE(log.Contains("load level"));
  RunToIdle();
  EXPECT_EQ(Phases(), kPhases);
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"C"});

  // Loads the second scene of the build list, B in {"A", "B", "C"}, although C is the one open
  // here.
  world().CreateGameObject("Again")->AddComponent<ReloadScene>()->reload();
  Step();
  EXPECT_EQ(LoadedScenes(), std::vector<std::string>{"B"}) << "build index 1, at once";
  // The story was not cleared after the first button, so it still holds that one run; a second
  // transition would have made it longer.
  EXPECT_EQ(Phases(), kPhases) << "no curtain";
}

}  // namespace
