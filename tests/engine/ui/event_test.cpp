/*
 * Checks event listeners that are written in scene and template files, next to ones added in code.
 * The file text names a target, an operation and perhaps an argument; loading resolves these to
 * operations of a component or object, and an Invoke or a widget's input then calls them. The
 * recorder component writes its calls to one shared journal, which the tests compare with the
 * expected order and values. A table of faulty listeners covers the load errors and their
 * positions in the file.
 */
#include "engine/ui/event.hpp"

#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "engine/scene/asset_store.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_fixture.hpp"

namespace engine::testing {
namespace {

// One list for the whole program run, so entries outlive a test; the constructor of EventListTest
// empties it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Writes "<object>:<what>" to the journal for every call.
class Recorder : public Component {
 public:
  void Note(const std::string& text) { Journal().push_back(name() + ":" + text); }
  void Count(int v) { Journal().push_back(name() + ":" + std::to_string(v)); }
  // Cuts the six decimals of to_string to four characters in all: 2.5 becomes "2.50" and 1 becomes
  // "1.00".
  void Level(float v) { Journal().push_back(name() + ":" + std::to_string(v).substr(0, 4)); }
  void Keyed(std::string_view key, int v) {
    Journal().push_back(name() + ":" + std::string(key) + "=" + std::to_string(v));
  }
  void Point(GameObject* o) { Journal().push_back(name() + ":" + (o ? o->name : "none")); }
  void Fail() { throw Error("boom"); }
  // These strings are the names that "operation" can give in a file; the parameter types of the
  // method behind a name decide which arguments fit.
  static void Describe(Fields<Recorder>& f) {
    f.Operation<&Recorder::Note>("Note")
        .Operation<&Recorder::Count>("Count")
        .Operation<&Recorder::Level>("Level")
        .Operation<&Recorder::Keyed>("Keyed")
        .Operation<&Recorder::Point>("Point")
        .Operation<&Recorder::Fail>("Fail");
  }
};
TUMBO_COMPONENT(Recorder, "Tests.EventRecorder");

class EventListTest : public UiTest {
 protected:
  EventListTest() { Journal().clear(); }

  /// Loads a scene whose first objects are recorders "a" and "b" (object ids
  /// "a", "b"; component ids "ra", "rb") and then `objects`.
  std::vector<GameObject*> Load(const std::string& objects) {
    const std::string text =
        R"({"objects": [
          {"name": "A", "id": "a", "components": [{"type": "Tests.EventRecorder", "id": "ra"}]},
          {"name": "B", "id": "b", "components": [{"type": "Tests.EventRecorder", "id": "rb"}]},
          )" +
        objects + "]}";
    return LoadSceneText(world(), text, "scenes/Events.json", world().scenes().EnsureActiveScene().handle);
  }

  /// A button object "button" on its own canvas, filling the screen.
  static std::string ButtonScene(const std::string& onClick) {
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
                {"name": "Button", "id": "button", "components": [
                  {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                  {"type": "Image"},
                  {"type": "Button", "onClick": )" +
           onClick + "}]}]}";
  }

  static Button* FindButton() { return FindObjectOfType<Button>(); }
};

struct LoadErrorCase {
  const char* name;
  const char* listeners;
  const char* pointer;  // below the button's component
  const char* problem;
};

class EventListLoadErrorTest : public EventListTest, public ::testing::WithParamInterface<LoadErrorCase> {};

TEST_P(EventListLoadErrorTest, NamesTheFileThePointerAndTheProblem) {
  try {
    Load(ButtonScene(GetParam().listeners));
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    const std::string expected =
        std::string("scenes/Events.json /objects/2/children/0/components/2/onClick") + GetParam().pointer +
        ": " + GetParam().problem;
    EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
  }
  // A and B come before the faulty button in the file, so a load that stopped halfway would leave
  // their recorders behind.
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr) << "a failed load leaves nothing";
}

// A plain id such as "a" targets the object and "a#ra" a component on it, so Note is unknown for
// the first and known for the second. A wrong value is reported at its own key, a missing key at
// the listener, as in "/0", and a list of the wrong kind at onClick itself, hence the empty
// pointer. The wrong argument type sits in the second listener, which gives "/1/argument". With
// "a#nothing" the needed argument is absent too, yet the target is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventListLoadErrorTest,
    ::testing::Values(
        LoadErrorCase{"unknownOperation", R"([{"target": "a#ra", "operation": "Explode"}])", "/0/operation",
                      "unknown operation \"Explode\" of Tests.EventRecorder"},
        LoadErrorCase{"unknownObjectOperation", R"([{"target": "a", "operation": "Note", "argument": "x"}])",
                      "/0/operation", "unknown operation \"Note\" of GameObject"},
        LoadErrorCase{"wrongArgumentType",
                      R"([{"target": "a#ra", "operation": "Note", "argument": "ok"},
                          {"target": "b#rb", "operation": "Count", "argument": "three"}])",
                      "/1/argument", "Count takes an int, got \"three\""},
        LoadErrorCase{"missingArgument", R"([{"target": "a", "operation": "SetActive"}])", "/0",
                      "SetActive takes a bool"},
        LoadErrorCase{"argumentForNone", R"([{"target": "a#ra", "operation": "Fail", "argument": 1}])",
                      "/0/argument", "Fail takes no argument, got 1"},
        LoadErrorCase{"missingTarget",
                      R"([{"target": "nobody", "operation": "SetActive", "argument": true}])", "/0/target",
                      "no object or component \"nobody\""},
        LoadErrorCase{"missingComponent", R"([{"target": "a#nothing", "operation": "Note"}])", "/0/target",
                      "no object or component \"a#nothing\""},
        LoadErrorCase{"notAList", R"({"target": "a", "operation": "SetActive"})", "", "expected an array"},
        LoadErrorCase{"notAnObject", R"(["a#ra"])", "/0", "expected a listener"},
        LoadErrorCase{"noOperation", R"([{"target": "a#ra"}])", "/0", "missing \"operation\""},
        LoadErrorCase{"noTarget", R"([{"operation": "Note"}])", "/0", "missing \"target\""},
        LoadErrorCase{"targetNotText", R"([{"target": 3, "operation": "Note"}])", "/0/target",
                      "expected a string, got 3"},
        LoadErrorCase{"unknownKey", R"([{"target": "a#ra", "operation": "Note", "arg": "x"}])", "/0/arg",
                      "unknown key \"arg\" of a listener"}),
    [](const auto& info) { return std::string(info.param.name); });

// The part after # may be a component id or, as in the second listener, its type name; with no #
// the operation belongs to the object itself.
TEST_F(EventListTest, PersistentListenersRunInFileOrderThenCodeListenersInTheirs) {
  Load(ButtonScene(R"([{"target": "b#rb", "operation": "Note", "argument": "first"},
                       {"target": "a#Tests.EventRecorder", "operation": "Note", "argument": "second"},
                       {"target": "b", "operation": "SetActive", "argument": false}])"));
  Button* button = FindButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->onClick.persistentListenerCount(), 3);
  button->onClick.AddListener([] { Journal().push_back("code:1"); });
  button->onClick.AddListener([] { Journal().push_back("code:2"); });
  button->onClick.Invoke();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B:first", "A:second", "code:1", "code:2"}));
  // Find passes over inactive objects, so a null result shows that the third listener ran.
  EXPECT_FALSE(GameObject::Find("B")) << "SetActive(false) on the object itself";
  button->onClick.RemoveAllListeners();
  EXPECT_EQ(button->onClick.persistentListenerCount(), 3) << "only the code listeners go";
}

TEST_F(EventListTest, TappingAButtonSetInAFileCallsItsListeners) {
  Load(ButtonScene(R"([{"target": "a#ra", "operation": "Note", "argument": "tapped"}])"));
  Play(Tap({100, 50}), 3);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:tapped"}));
}

TEST_F(EventListTest, DestroyedTargetIsSkippedAndThrowingListenerIsLoggedWhileTheRestRun) {
  Load(ButtonScene(R"([{"target": "a#ra", "operation": "Note", "argument": "1"},
                       {"target": "b#rb", "operation": "Note", "argument": "gone"},
                       {"target": "a#ra", "operation": "Fail"},
                       {"target": "a#ra", "operation": "Note", "argument": "2"}])"));
  world().Destroy(GameObject::Find("B"));
  // Destroy takes effect at the end of a frame; without this Step, B would still be there to
  // receive the call.
  Step();
  FindButton()->onClick.AddListener([] { throw Error("code failed"); });
  FindButton()->onClick.AddListener([] { Journal().push_back("code"); });
  FindButton()->onClick.Invoke();
  // Neither the skipped target nor the two throwing listeners, one from the file and one from
  // code, stop those after them.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:1", "A:2", "code"}));
  EXPECT_TRUE(log.ContainsError("Event listener A (Tests.EventRecorder).Fail failed: boom")) << log.Text();
  EXPECT_TRUE(log.ContainsError("code failed")) << log.Text();
  EXPECT_EQ(log.Count("gone"), 0);
}

// A listener without an argument gets the event's value: SetValue(2) makes Count write 2, while
// the fixed 7 stays 7. With "choice" only the key is fixed and the 2 fills the number; with
// ["fixed", 5] nothing is left to fill. Note's single parameter is already taken by "any", so the
// 2 is dropped.
TEST_F(EventListTest, DynamicArgumentReachesListenersThatNameNone) {
  Load(R"({"name": "Choice", "components": [
             {"type": "Dropdown", "options": [{"text": "x"}, {"text": "y"}, {"text": "z"}],
              "onValueChanged": [{"target": "a#ra", "operation": "Count"},
                                 {"target": "a#ra", "operation": "Count", "argument": 7},
                                 {"target": "a#ra", "operation": "Keyed", "argument": "choice"},
                                 {"target": "a#ra", "operation": "Keyed", "argument": ["fixed", 5]},
                                 {"target": "a#ra", "operation": "Note", "argument": "any"}]}]},
           {"name": "Level", "components": [
             {"type": "Slider", "maxValue": 10,
              "onValueChanged": [{"target": "b#rb", "operation": "Level"},
                                 {"target": "b#rb", "operation": "Level", "argument": 1}]}]})");
  FindObjectOfType<Dropdown>()->SetValue(2);
  FindObjectOfType<Slider>()->SetValue(2.5f);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"A:2", "A:7", "A:choice=2", "A:fixed=5", "A:any", "B:2.50", "B:1.00"}));
}

TEST_F(EventListTest, WidgetEventsSetInAFileFireFromTheirWidgets) {
  Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
            {"name": "Slider", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
               "anchoredPosition": [100, 20], "sizeDelta": [100, 20]},
              {"type": "Image"},
              {"type": "Slider", "maxValue": 10, "wholeNumbers": true,
               "onValueChanged": [{"target": "b#rb", "operation": "Level"}]}]},
            {"name": "Dropdown", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
               "anchoredPosition": [100, 80], "sizeDelta": [100, 20]},
              {"type": "Image"},
              {"type": "Dropdown", "itemHeight": 20, "options": [{"text": "x"}, {"text": "y"}],
               "onValueChanged": [{"target": "a#ra", "operation": "Count"}]}]}]})");
  Play(Tap({75, 20}), 3);   // the slider, a quarter along
  Play(Tap({100, 80}), 3);  // opens the list: rows hang below y = 70
  Play(Tap({100, 40}), 3);  // the second row
  // The slider spans x 50 to 150, so x 75 gives 2.5 of 10, rounded to 3 and written as "3.00". The
  // rows are 20 high below y 70, so y 40 falls in the second one, 30 to 50, which has index 1.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B:3.00", "A:1"}));
}

// Targets and object arguments named by an id inside the template must resolve within the copy,
// not to the template. Point receives the copy's root, because "switch" is the id of the
// template's own root.
TEST_F(EventListTest, TemplateCopiesCallIntoThemselves) {
  content.Write("templates/Switch.json", R"({"name": "Switch", "id": "switch", "components": [
      {"type": "Button", "onClick": [{"target": "lamp#r", "operation": "Note", "argument": "lit"},
                                     {"target": "lamp#r", "operation": "Point", "argument": "switch"}]}],
      "children": [{"name": "Lamp", "id": "lamp", "components": [{"type": "Tests.EventRecorder", "id": "r"}]}]})");
  GameObject* source = world().assets().Template("Switch");
  ASSERT_NE(source, nullptr);
  GameObject* copy = world().Instantiate(*source);
  // The source keeps the names Switch and Lamp, so the new names in the journal prove that the
  // copy's objects were the ones used.
  copy->name = "Copy";
  copy->transform().GetChild(0)->gameObject().name = "CopiedLamp";
  copy->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"CopiedLamp:lit", "CopiedLamp:Copy"}));
}

}  // namespace
}  // namespace engine::testing
