/*
 * Loads scenes one after another and checks which body the asset picks for the active one. Picking
 * returns the first record whose scene name matches, or null, and empties the selected decorations
 * in both cases. The selection itself is kept in the asset, so it outlasts a scene change.
 */
#include "game/decoration/patisseries.hpp"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::TumboKruffel::Patisseries;

class PatisseriesAsset : public tumbo_test::WorldTest {
 protected:
  Patisseries& Write() {
    content.Write("materials/First.json", R"({"shader": "Standard"})");
    content.Write("materials/Second.json", R"({"shader": "Standard"})");
    content.Write("resources/Patisseries.json", R"({"type": "Oskavel.TumboKruffel.Patisseries",
      "patisseries": [{"type": "Cake", "baseMaterial": "materials/First", "sceneWhereToUse": "Level"},
                      {"type": "Waffle", "baseMaterial": "materials/Second", "sceneWhereToUse": "Level"},
                      {"type": "Planet", "baseMaterial": "materials/Second", "sceneWhereToUse": "Moon"}]})");
    // Two of the names differ only in case and the lookup must tell them apart: no record names
    // "level".
    for (const char* scene : {"Level", "level", "Moon"}) {
      content.Write(std::string("scenes/") + scene + ".json", R"({"objects": []})");
    }
    return *Patisseries::GetDefaultData();
  }
};

TEST_F(PatisseriesAsset, TheFirstBodyOfTheActiveSceneIsChosenAndALevelStartsUndecorated) {
  struct Case {
    const char* scene;
    int expected;  // index in the list, -1: none
    int selected;  // `selectedPatisserie` afterwards, by index
  };
  Patisseries& p = Write();
  // The order matters, because the asset carries its selection from case to case. A scene without
  // a body returns null but leaves the earlier choice, so "level" shows record 0 after "Level" and
  // record 2 after "Moon".
  for (const Case& c :
       {Case{"Level", 0, 0}, Case{"level", -1, 0}, Case{"Moon", 2, 2}, Case{"level", -1, 2}}) {
    world().scenes().LoadSceneNow(c.scene);
    // Plants a leftover decoration, so that the empty parts checked below show a real clearing,
    // even when no body matches.
    p.selectedDecorations[1].emplace();
    const auto* got = p.GetFromScene();
    EXPECT_EQ(got, c.expected < 0 ? nullptr : &p.patisseries[static_cast<size_t>(c.expected)]) << c.scene;
    ASSERT_TRUE(p.selectedPatisserie) << c.scene;
    // The three records have different types, so the type is enough to identify the selected one.
    EXPECT_EQ(p.selectedPatisserie->type, p.patisseries[static_cast<size_t>(c.selected)].type) << c.scene;
    for (const auto& part : p.selectedDecorations) EXPECT_FALSE(part) << c.scene;
  }
}

TEST_F(PatisseriesAsset, NothingIsSelectedBeforeAScene) {
  Patisseries& p = Write();
  EXPECT_FALSE(p.selectedPatisserie);
  EXPECT_EQ(p.GetFromScene(), nullptr) << "no scene is loaded";
}

}  // namespace
