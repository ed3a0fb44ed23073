// The menus and the shell around the levels: level entries, the launch
// value's readers, the menu pastry, the back-key stack and the pickers.
#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/recording_input_source.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/dropdown.hpp"
#include "game/cameras/camera_follow.hpp"
#include "game/menus/level_indicator.hpp"
#include "game/menus/main_menu_fade_in.hpp"
#include "game/menus/menu_base.hpp"
#include "game/menus/menu_level_select.hpp"
#include "game/menus/respawn_list.hpp"
#include "game/pastry/pastry_fixture.hpp"
#include "toolkit/shell/exit.hpp"
#include "toolkit/shell/picker_base.hpp"

namespace {

using Oskavel::TumboKruffel::AnimationEventLauncher;
using Oskavel::TumboKruffel::CameraValue;
using Oskavel::TumboKruffel::MenuLevelSelect;
using tumbo_test::SelectorTo;

// Tests load a menu scene with LoadMenu, or the pastry level with the inherited Load, and fetch
// objects by name afterwards. Both replace the scene, so component pointers taken before a load
// must not be used after it.
class Menus : public tumbo_test::PastryLevel {
 protected:
  // The launch value is static and outlives the world. Without this reset the next test would
  // begin as if the player had come back from a level.
  ~Menus() override { AnimationEventLauncher::launchValue = CameraValue::Default; }
  // The objects are put behind the recorder with the comma already there, so the text must hold at
  // least one object and no leading comma. The frame at the end lets the components start before
  // the test acts, and the recorder is fetched anew because each load creates another one.
  void LoadMenu(const std::string& objects) {
    content.Write("scenes/Menu.json", R"({"objects": [
      {"name": "Recorder", "id": "rec", "components": [{"type": "Tests.Recorder"}]}, )" +
                                          objects + "]}");
    world().scenes().LoadSceneNow("Menu");
    recorder = Object("Recorder").GetComponent<tumbo_test::Recorder>();
    Step(1);
  }
};

// Both entries share one loader but play different words, so the recorder tells which selection
// got through and the loader which level was set.
constexpr const char* kEntries = R"(
  {"name": "Loader", "id": "loader", "components": [{"type": "LoadScene", "useTransition": false}]},
  {"name": "One", "components": [{"type": "MenuLevelSelect", "levelToSelect": "Level1", "sceneLoader": "loader",
    "onLaunch": [{"controller": "rec", "selectedValues": [{"selectedValue": "one"}]}]}]},
  {"name": "Two", "components": [{"type": "MenuLevelSelect", "levelToSelect": "Level2", "sceneLoader": "loader",
    "onLaunch": [{"controller": "rec", "selectedValues": [{"selectedValue": "two"}]}]}]})";

// Two is chosen first, so One must be turned away although it is a different entry: the limit
// belongs to the visit, not to the single entry.
TEST_F(Menus, OneSelectionPerMenuVisit) {
  LoadMenu(kEntries);
  Object("Two").GetComponent<MenuLevelSelect>()->Select();
  Object("One").GetComponent<MenuLevelSelect>()->Select();
  EXPECT_EQ(recorder->played, (std::vector<std::string>{"two"}));
  EXPECT_EQ(Object("Loader").GetComponent<Oskavel::Tools::LoadScene>()->sceneToLoad, "Level2");
  EXPECT_EQ(world().scenes().GetActiveScene()->name, "Menu") << "selecting does not load";

  // Loading the menu again has to lift the limit. The recorder is new as well, which is why its
  // list holds just "one".
  LoadMenu(kEntries);  // back in the menu
  Object("One").GetComponent<MenuLevelSelect>()->Select();
  EXPECT_EQ(recorder->played, (std::vector<std::string>{"one"}));
}

TEST_F(Menus, TheFadeRunsFromTheStartAndIsSkippedOnTheWayBack) {
  const std::string menu =
      R"({"name": "Backdrop", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/Quad"},
      {"type": "MeshRenderer"}, {"type": "MainMenuFadeIn", "timeFade": 1, "onSkip": [)" +
      SelectorTo("skip") + "]}]}";
  // The object is looked up on each call because the second LoadMenu replaces it; a reference kept
  // from the first menu would point to an object that is gone.
  auto fade = [&] {
    return Object("Backdrop").GetComponent<engine::MeshRenderer>()->material()->GetFloat("_FadeOut");
  };
  LoadMenu(menu);
  Object("Backdrop").GetComponent<Oskavel::TumboKruffel::MainMenuFadeIn>()->DoFade();
  // Two steps of 0.25 s make half of the one second timeFade, so _FadeOut, which runs from 1 to 0,
  // stands at 0.5. The four steps after that go past the end and show that it stops at exactly 0.
  Step(1, 0.25f);
  Step(1, 0.25f);
  EXPECT_NEAR(fade(), 0.5f, 1e-4f) << "half way";
  Step(4, 0.25f);
  EXPECT_EQ(fade(), 0);
  EXPECT_TRUE(recorder->played.empty());

  // The value has to be set before the load, because the menu reacts to it while starting: the
  // skip event is expected after LoadMenu's own frame, with no call to DoFade.
  AnimationEventLauncher::launchValue = CameraValue::Value_3;
  LoadMenu(menu);
  EXPECT_EQ(recorder->played, (std::vector<std::string>{"skip"}));
  // Put back to 1 by hand, so that the 0 read afterwards must come from DoFade. No frame runs in
  // between, which proves that it does not animate.
  Object("Backdrop").GetComponent<engine::MeshRenderer>()->material()->SetFloat("_FadeOut", 1);
  Object("Backdrop").GetComponent<Oskavel::TumboKruffel::MainMenuFadeIn>()->DoFade();
  EXPECT_EQ(fade(), 0) << "a later fade shows everything at once";
}

TEST_F(Menus, TheMenuPastryWearsWhatTheLevelApplied) {
  // The look is tied to the scene named "Level", so the pastry of the level loaded below can take
  // it on and leave it as the selected one.
  content.Write("resources/Looks.json", R"({"type": "Oskavel.TumboKruffel.Patisseries", "patisseries": [
      {"baseMesh": "meshes/Sphere", "baseMaterial": "materials/Red", "toppingMesh": "meshes/Cylinder",
       "sceneWhereToUse": "Level"}]})");
  content.Write("materials/Red.json", R"({"shader": "Standard", "color": [1, 0, 0]})");
  content.Write("materials/Icing.json", R"({"shader": "Standard", "color": [1, 1, 1]})");
  // The level has to run before the menu, because its pastry fills in selectedPatisserie, which is
  // read a few lines further down. That selection lives in the Patisseries data and survives the
  // change of scene.
  Load();  // the level's pastry takes its body
  auto* looks = Oskavel::TumboKruffel::Patisseries::GetDefaultData();
  ASSERT_NE(looks, nullptr);
  ASSERT_TRUE(looks->selectedPatisserie.has_value());
  Oskavel::TumboKruffel::Decorations::DecorationData topping;
  topping.type = Oskavel::TumboKruffel::Decorations::BasePart::Topping;
  topping.material = looks->selectedPatisserie->baseMaterial;
  Oskavel::TumboKruffel::Decorations::DecorationData glitter;
  glitter.type = Oskavel::TumboKruffel::Decorations::BasePart::Glitter;
  // Slots 0 and 2 are filled and slot 1 is left alone, so the menu has to cope with a gap. The
  // glitter is given no material either.
  looks->selectedDecorations[2] = topping;
  looks->selectedDecorations[0] = glitter;

  const std::string menu =
      R"({"name": "MenuPastry", "components": [{"type": "MenuBase", "baseRenderer": "mbody",
      "toppingRenderer": "mtopping", "glitterRenderer": "mglitter", "decorationRenderer": "mdecoration"}],
    "children": [
      {"name": "MBody", "id": "mbody", "components": [{"type": "MeshFilter", "sharedMesh": "meshes/Cube"},
                                                      {"type": "MeshRenderer"}]},
      {"name": "MTopping", "id": "mtopping", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}]},
      {"name": "MGlitter", "id": "mglitter", "children": [{"name": "MGlitterPs", "components": [
        {"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]}]},
      {"name": "MDecoration", "id": "mdecoration", "children": [{"name": "MOwnDecoration", "components": [
        {"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]}]}]})";
  LoadMenu(menu);
  // The launch value is still Default here, so the pastry hides itself even though a look and
  // decorations are already selected.
  EXPECT_FALSE(Object("MenuPastry").activeSelf()) << "the game's start: no pastry";

  AnimationEventLauncher::launchValue = CameraValue::Value_1;
  LoadMenu(menu);
  ASSERT_TRUE(Object("MenuPastry").activeSelf());
  // The menu's body is a Cube in the scene text, so a Sphere can only have come from the look the
  // level applied.
  EXPECT_EQ(Object("MBody").GetComponent<engine::MeshFilter>()->sharedMesh->name, "Sphere");
  EXPECT_TRUE(Object("MTopping").activeSelf()) << "the level's topping";
  EXPECT_TRUE(log.Contains("Applying type : Topping"));
  EXPECT_TRUE(log.Contains("Applying type : Glitter"));
  EXPECT_TRUE(Object("MOwnDecoration").activeSelf()) << "the decoration holder keeps its own particles";
}

// Load runs one frame so that active panels are registered before a test presses Back. Panels
// activated later go on top of them.
class BackKey : public tumbo_test::WorldTest {
 protected:
  void Load(const std::string& objects) {
    content.Write("scenes/Shell.json", R"({"objects": [)" + objects + "]}");
    world().scenes().LoadSceneNow("Shell");
    Step(1);
  }
  // Walks through all objects, so inactive ones are found too, which the checks on closed panels
  // need. It throws on an unknown name, so callers can use the reference without a null check;
  // with duplicate names the first one wins.
  engine::GameObject& Find(const std::string& name) {
    for (engine::GameObject* o : world().AllObjects()) {
      if (o->name == name) return *o;
    }
    throw std::runtime_error("no object " + name);
  }
  // Calls Exit directly and needs no frame, so the effect of a press can be checked on the next
  // line.
  void Back() { Oskavel::Tools::Exit::Instance()->BackPressed(); }
};

// The register sits on the panel while the object it closes is a child, so a closed panel is seen
// on its content. PanelB starts inactive: a test activates it after PanelA has registered, which
// makes it the newest.
constexpr const char* kPanels = R"(
  {"name": "PanelA", "components": [{"type": "BackButtonRegister", "toRegister": ["a"]}], "children": [
    {"name": "ContentA", "id": "a"}]},
  {"name": "PanelB", "active": false, "components": [{"type": "BackButtonRegister", "toRegister": ["b"]}],
   "children": [{"name": "ContentB", "id": "b"}]})";

TEST_F(BackKey, TheNewestPanelClosesFirstThenTheGameQuits) {
  Load(kPanels);
  Find("PanelB").SetActive(true);
  engine::InputRecording escape;  // the device's back key arrives as Escape
  escape.Add(0, engine::InputEvent::KeyDown(engine::KeyCode::Escape));
  escape.Add(1, engine::InputEvent::KeyUp(engine::KeyCode::Escape));
  world().GetSystem<engine::InputSystem>()->SetSource(std::make_unique<engine::RecordingInputSource>(escape));
  // Three frames cover the key going down and coming up again. PanelA must survive them, so a
  // press held across frames closes one panel and not one per frame.
  Step(3);
  EXPECT_FALSE(Find("ContentB").activeSelf());
  EXPECT_TRUE(Find("ContentA").activeSelf()) << "one press closes one panel";
  Back();
  EXPECT_FALSE(Find("ContentA").activeSelf());
  EXPECT_FALSE(engine::Application::QuitRequested());
  // Both panels are gone by now, and with nothing left to close the press turns into a request to
  // quit.
  Back();
  EXPECT_TRUE(engine::Application::QuitRequested());
  EXPECT_TRUE(log.Contains("Exit application"));
}

TEST_F(BackKey, OnlyTheNewestPanelCanBeClosedOrUnregisteredByHand) {
  Load(kPanels);
  Find("PanelB").SetActive(true);
  auto* a = Find("PanelA").GetComponent<Oskavel::Tools::BackButtonRegister>();
  auto* b = Find("PanelB").GetComponent<Oskavel::Tools::BackButtonRegister>();
  Oskavel::Tools::Exit& exit = *Oskavel::Tools::Exit::Instance();
  // PanelB lies on top, so closing or removing PanelA has to be refused. The two entries still in
  // the list show that neither call changed it.
  exit.ClickAutoResolve(a);
  exit.UnRegister(a);
  EXPECT_TRUE(Find("ContentA").activeSelf()) << "not the newest";
  EXPECT_EQ(exit.toInterract.size(), 2u);
  // Resolving PanelB also takes it off the list, which makes PanelA the newest. The same call that
  // was refused above now goes through.
  b->ManualResolve();
  EXPECT_FALSE(Find("ContentB").activeSelf());
  exit.ClickAutoResolve(a);
  EXPECT_FALSE(Find("ContentA").activeSelf());
  EXPECT_TRUE(exit.toInterract.empty());
  exit.ClickAutoResolve(a);  // empty: nothing
}

// Only PanelA is active, so one press empties the list. The second press finds no panel and goes
// to the home button, whose event hides the marker; it takes the press, so the quit is not
// reached.
TEST_F(BackKey, AHomeButtonTakesThePressAPanelDidNot) {
  Load(std::string(kPanels) + R"(, {"name": "Home", "components": [{"type": "HomeButton", "onPressBack": [
      {"target": "home", "operation": "SetActive", "argument": false}]}]},
      {"name": "HomeMarker", "id": "home"})");
  Back();  // PanelA
  EXPECT_FALSE(Find("ContentA").activeSelf());
  EXPECT_TRUE(Find("HomeMarker").activeSelf()) << "one press, one consumer";
  Back();
  EXPECT_FALSE(Find("HomeMarker").activeSelf());
  EXPECT_FALSE(engine::Application::QuitRequested()) << "the level goes home and does not quit";
}

TEST_F(BackKey, TheScenePickerListsBareNamesAndIgnoresAChoiceOutsideTheList) {
  struct Case {
    const char* path;
    const char* shown;
  };
  // The shown name is what follows the last slash, without the extension:
  // "Assets/Scenes/World1/Level1.unity" becomes "Level1", and a bare "Road" stays as it is.
  for (const Case& c : {Case{"Assets/Scenes/World1/Level1.unity", "Level1"}, Case{"Road", "Road"},
                        Case{"Menus/Main", "Main"}}) {
    EXPECT_EQ(Oskavel::Tools::LevelList::OptionText(c.path), c.shown) << c.path;
  }
  content.Write("scenes/Other.json", R"({"objects": []})");
  // The build list has to be set before the load, because the picker has already filled its
  // dropdown from it when Load returns.
  world().scenes().SetBuildList({"Shell", "Other"});
  Load(R"({"name": "Picker", "components": [{"type": "Image"}, {"type": "LevelList", "dropdown": "drop",
      "switchLevel": "switch"}]},
    {"name": "Drop", "id": "drop", "components": [{"type": "Dropdown"}]},
    {"name": "Switch", "id": "switch", "components": [{"type": "Button"}]})");
  auto* picker = Find("Picker").GetComponent<Oskavel::Tools::LevelList>();
  auto* drop = Find("Drop").GetComponent<engine::Dropdown>();
  // The count must hold before options[1] is read, so a wrong one ends the test here.
  ASSERT_EQ(drop->options.size(), 2u);
  EXPECT_EQ(drop->options[1].text, "Other");
  EXPECT_FALSE(Find("Drop").activeSelf()) << "starts hidden";
  picker->Switch();
  EXPECT_TRUE(Find("Drop").activeSelf());
  EXPECT_TRUE(Find("Switch").activeSelf());
  // Index 1 is "Other", the second entry of the build list. Its scene file was written above
  // because LoadLevel really loads it, and the change is checked one frame later.
  drop->SetValue(1);
  picker->LoadLevel();
  Step(1);
  EXPECT_EQ(world().scenes().GetActiveScene()->name, "Other");
}

TEST_F(Menus, TheCheckpointPickerRespawnsThereAndTheIndicatorNamesIt) {
  // The first argument stays empty and the second adds objects to the level's own, hence its
  // leading comma. cpA and cpB are ids from the level scene.
  Load("", R"(,
    {"name": "Picker", "components": [{"type": "RespawnList", "dropdown": "drop", "_wayPoints": ["cpA", "cpB"]}]},
    {"name": "Drop", "id": "drop", "components": [{"type": "Dropdown"}]},
    {"name": "Label", "id": "label", "components": [{"type": "Text", "text": "start"}]},
    {"name": "Indicator", "components": [{"type": "LevelIndicator", "textLevel": "label"}]},
    {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraFollow"}]})");
  Step(1);
  EXPECT_EQ(Object("Label").GetComponent<engine::Text>()->text, "start") << "before any checkpoint";
  // The dropdown index picks from _wayPoints, so 1 means cpB, the checkpoint named CheckpointB.
  Object("Drop").GetComponent<engine::Dropdown>()->SetValue(1);
  Object("Picker").GetComponent<Oskavel::Tools::RespawnList>()->ForceRespawn();
  // The respawn needs some game time to finish. After 1.5 s the pastry may have settled a little
  // away from the spawn point, so 0.3 units are allowed.
  Run(1.5f);
  EXPECT_EQ(pastry->LastWaypoint(), &Checkpoint("CheckpointB"));
  EXPECT_NEAR(engine::Distance(pastry->transform().position(), SpawnOf("CheckpointB")), 0, 0.3f);
  EXPECT_EQ(Object("Eye").GetComponent<Oskavel::TumboKruffel::CameraFollow>()->target.Get(),
            &pastry->transform());
  // The label is made of the scene's name and the name of the checkpoint last reached.
  EXPECT_EQ(Object("Label").GetComponent<engine::Text>()->text, "Level - CheckpointB");

  // The dropdown still stands at 1 while the list is now empty, so the index points past its end.
  // The picker must report this as an error and not read the entry.
  Object("Picker").GetComponent<Oskavel::Tools::RespawnList>()->_wayPoints.clear();
  Object("Picker").GetComponent<Oskavel::Tools::RespawnList>()->ForceRespawn();
  EXPECT_TRUE(log.ContainsError("no checkpoint at the picker's choice"));
}

}  // namespace
