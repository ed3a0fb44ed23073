#include "game/decoration/base_decoration.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace {

using Oskavel::TumboKruffel::BaseDecoration;
using Part = BaseDecoration::BasePart;

class Themes : public tumbo_test::WorldTest {};

TEST_F(Themes, OnlyTheChosenThemeOfThePartIsActive) {
  struct Case {
    Part part;
    int theme;
    std::vector<bool> active;  // topping 0, topping 1, decoration 0, decoration 1 (twice), glitter 0
  };
  const Case cases[] = {
      {Part::Topping, 1, {false, true, true, false, false, false}},
      {Part::Decoration, 1, {true, false, false, true, true, false}},
      {Part::Glitter, 2, {true, false, true, false, false, false}},
      {static_cast<Part>(5), 0, {true, false, true, false, false, false}},
  };
  for (const Case& c : cases) {
    Restart();
    auto* looks = world().CreateGameObject("Looks")->AddComponent<BaseDecoration>();
    std::vector<engine::GameObject*> objects;
    auto add = [&](std::vector<BaseDecoration::ThemedObject>& list, int theme, bool active) {
      engine::GameObject* o = world().CreateGameObject("Themed");
      o->SetActive(active);
      objects.push_back(o);
      list.push_back({o, theme});
    };
    add(looks->topping, 0, true);
    add(looks->topping, 1, false);
    add(looks->decoration, 0, true);
    add(looks->decoration, 1, false);
    add(looks->decoration, 1, false);
    add(looks->glitter, 0, false);
    looks->decoration.push_back({nullptr, 1});  // an empty entry is skipped
    looks->Apply(c.part, c.theme);
    std::vector<bool> active;
    for (engine::GameObject* o : objects) active.push_back(o->activeSelf());
    EXPECT_EQ(active, c.active) << static_cast<int>(c.part) << " " << c.theme;
  }
}

}  // namespace
