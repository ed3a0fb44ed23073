/*
 * Loads a scene of themed objects, applies one theme to one part and compares which objects are
 * active afterwards. The component keeps a separate list for each part, so a case also checks that
 * the objects of the other parts keep their state.
 */
#include "game/decoration/base_decoration.hpp"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::TumboKruffel::BaseDecoration;
using Part = BaseDecoration::BasePart;

class Themes : public tumbo_test::WorldTest {};

TEST_F(Themes, OnlyTheChosenThemeOfThePartIsActive) {
  struct Case {
    Part part;
    int theme;
    std::vector<bool> active;  // of the objects T0, T1, D0, D1, D1b, G0
  };
  const char* names[] = {"T0", "T1", "D0", "D1", "D1b", "G0"};
  content.Write("scenes/Menu.json", R"({"objects": [
    {"name": "T0", "id": "t0"}, {"name": "T1", "id": "t1", "active": false},
    {"name": "D0", "id": "d0"}, {"name": "D1", "id": "d1", "active": false},
    {"name": "D1b", "id": "d1b", "active": false}, {"name": "G0", "id": "g0", "active": false},
    {"name": "Looks", "components": [{"type": "BaseDecoration",
      "topping": [{"target": "t0", "theme": 0}, {"target": "t1", "theme": 1}],
      "decoration": [{"target": "d0", "theme": 0}, {"target": "d1", "theme": 1}, {"target": "d1b", "theme": 1},
                     {"target": null, "theme": 1}],
      "glitter": [{"target": "g0", "theme": 0}]}]}]})");
  // A theme that no entry has, such as 2 for glitter, leaves the whole part off, and an unknown
  // part changes nothing. The decoration case switches on two objects that share theme 1 and has
  // to pass over the null target.
  const Case cases[] = {
      {Part::Topping, 1, {false, true, true, false, false, false}},
      {Part::Decoration, 1, {true, false, false, true, true, false}},
      {Part::Glitter, 2, {true, false, true, false, false, false}},
      {Part::Glitter, 0, {true, false, true, false, false, true}},
      {static_cast<Part>(5), 0, {true, false, true, false, false, false}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world, so it starts from the active flags in the file and not from
    // the previous case's result.
    Restart();
    world().scenes().LoadSceneNow("Menu");
    // The list has to hold inactive objects too, as T1 and G0 start switched off and are still
    // looked up by name.
    std::vector<engine::GameObject*> all = world().AllObjects();
    auto find = [&](const std::string& name) {
      for (engine::GameObject* o : all) {
        if (o->name == name) return o;
      }
      // The cast gives both return statements the same type, which the lambda needs to deduce its
      // own.
      return static_cast<engine::GameObject*>(nullptr);
    };
    find("Looks")->GetComponent<BaseDecoration>()->Apply(c.part, c.theme);
    std::vector<bool> active;
    for (const char* name : names) active.push_back(find(name)->activeSelf());
    EXPECT_EQ(active, c.active) << static_cast<int>(c.part) << " " << c.theme;
  }
}

}  // namespace
