// Hierarchy searches (Extensions_SceneObject, GameActions, Extensions_Transform)
// and component copies (Extensions_Component).
#include "toolkit/core/extensions_scene_object.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/error.hpp"
#include "engine/scene/component_type.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/core/extensions_transform.hpp"
#include "toolkit/core/game_actions.hpp"

namespace Tests {

// Carries nothing but a label, so a search result can be compared as text. One object may hold
// several, as Panel does with p1 and p2.
class Tag : public engine::Component {
 public:
  std::string label;
};

/// A field whose copy fails.
struct Fragile {
  int value = 0;
};

// Covers the field kinds a copy has to handle: plain numbers, strings, a handle, a vector and a
// type with its own codec.
class Dial : public engine::Component {
 public:
  float speed = 1;
  Fragile fragile;
  std::string label;
  engine::Handle<engine::Transform> target;
  std::vector<int> stops;
  /// Run-time state: not a field.
  int _updates = 0;

  // The copy goes by the fields added here, so _updates stays out of it. label, target and stops
  // come after fragile, which lets a test see whether the fields behind a failing one are still
  // copied.
  static void Describe(engine::Fields<Dial>& f) {
    f.Add("speed", &Dial::speed)
        .Add("fragile", &Dial::fragile)
        .Add("label", &Dial::label)
        .Add("target", &Dial::target)
        .Add("stops", &Dial::stops);
  }
  // Counts the frames in which the component was updated; a component registered twice would gain
  // two per frame.
  void Update() override { ++_updates; }
};

// Adds nothing to Dial, so the two differ in their run-time type alone.
class FastDial : public Dial {};

TUMBO_COMPONENT(Dial, "Tests.Dial");

}  // namespace Tests

template <>
struct engine::FieldCodec<Tests::Fragile> {
  // The dials in these tests are built in code, so loading just reports a failure.
  static void Load(Tests::Fragile&, const Json&, LoadContext& ctx) { ctx.Fail("not loadable"); }
  static void Copy(Tests::Fragile& d, const Tests::Fragile& s, CopyContext&) {
    // The throw comes before the assignment, so a failed copy leaves the destination's value as it
    // was.
    if (s.value < 0) throw engine::Error("cannot copy");
    d = s;
  }
};

namespace {

using Oskavel::Tools::GameActions;
using Oskavel::Tools::Extensions::Extensions_Component;
using Oskavel::Tools::Extensions::Extensions_SceneObject;
using Oskavel::Tools::Extensions::Extensions_Transform;
using Tests::Dial;
using Tests::Tag;

/// Root(r) / Panel(p1, p2) / question(q); Root / Hidden(h, inactive);
/// Root / Footer / Leaf(l). Depth first: r, p1, p2, q, h, l.
class Hierarchy : public tumbo_test::WorldTest {
 public:
  // Siblings are made in the order the expected lists name them. Footer gets no tag, which keeps
  // the depth of a tag apart from the depth of its object in the tree.
  Hierarchy() {
    root = Make("Root", nullptr, {"r"});
    engine::GameObject* panel = Make("Panel", root, {"p1", "p2"});
    Make("question", panel, {"q"});
    Make("Hidden", root, {"h"})->SetActive(false);
    engine::GameObject* footer = Make("Footer", root, {});
    Make("Leaf", footer, {"l"});
  }
  // Tags are added in list order, and the searches are expected to return them in that order. A
  // null parent leaves the object at the top level.
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent,
                           const std::vector<std::string>& tags) {
    engine::GameObject* o = world().CreateGameObject(name);
    if (parent != nullptr) o->transform().SetParent(&parent->transform());
    for (const std::string& t : tags) o->AddComponent<Tag>()->label = t;
    return o;
  }
  static std::vector<std::string> Labels(const std::vector<Tag*>& tags) {
    std::vector<std::string> out;
    for (const Tag* t : tags) out.push_back(t->label);
    return out;
  }
  // Turns a missing result into text, so hits and misses fit the same comparison.
  static std::string Label(const Tag* t) { return t ? t->label : "none"; }
  engine::GameObject* root = nullptr;
};

TEST_F(Hierarchy, FirstComponentSearchesWalkDepthFirst) {
  const engine::Transform* from = &root->transform();
  // Two tags match, so the answer depends on the walk: q under Panel is reached before l under
  // Footer.
  const auto isLeafOrQuestion = [](Tag* t) { return t->label == "l" || t->label == "q"; };
  struct Case {
    const char* name;
    Tag* got;
    std::string want;
  };
  // The search for "hidden" passes no case flag and still finds Hidden, so ignoring case is the
  // default. The null object needs its cast to choose between the scene object and component
  // overloads.
  for (const Case& c : {
           Case{"the object itself first", GameActions::GetComponentHierarchy<Tag>(from), "r"},
           Case{"a predicate",
                GameActions::GetComponentHierarchy<Tag>(from, std::function<bool(Tag*)>(isLeafOrQuestion)),
                "q"},
           Case{"a name in any case", GameActions::GetComponentHierarchy<Tag>(from, "Question", false), "q"},
           Case{"a name in exact case", GameActions::GetComponentHierarchy<Tag>(from, "Question", true),
                "none"},
           Case{"inactive objects too", GameActions::GetComponentHierarchy<Tag>(from, "hidden"), "h"},
           Case{"a missing start", GameActions::GetComponentHierarchy<Tag>(nullptr), "none"},
           Case{"from a scene object",
                Extensions_SceneObject::GetComponentHierarchy<Tag>(root, isLeafOrQuestion), "q"},
           Case{"from a component",
                Extensions_SceneObject::GetComponentHierarchy<Tag>(root->GetComponent<Tag>()), "r"},
           Case{"no match",
                Extensions_SceneObject::GetComponentHierarchy<Tag>(root, [](Tag*) { return false; }), "none"},
           Case{"a missing object",
                Extensions_SceneObject::GetComponentHierarchy<Tag>(static_cast<engine::GameObject*>(nullptr)),
                "none"},
       }) {
    EXPECT_EQ(Label(c.got), c.want) << c.name;
  }
}

TEST_F(Hierarchy, AllComponentSearchesKeepDepthFirstOrder) {
  const engine::Transform* from = &root->transform();
  using List = std::vector<std::string>;
  // Both tags of Panel come before the tag of its child, and the inactive Hidden is included.
  EXPECT_EQ(Labels(GameActions::GetComponentsHierarchy<Tag>(from)), (List{"r", "p1", "p2", "q", "h", "l"}));
  EXPECT_EQ(Labels(GameActions::GetComponentsHierarchy<Tag>(
                from, std::function<bool(Tag*)>([](Tag* t) { return t->label.size() == 2; }))),
            (List{"p1", "p2"}));
  // The name is matched as a part, not as a whole: "question" and "Hidden" contain an i, the other
  // names do not. With exact case no name contains a capital I.
  EXPECT_EQ(Labels(GameActions::GetComponentsHierarchy<Tag>(from, "I")), (List{"q", "h"}))
      << "names containing i in any case";
  EXPECT_EQ(Labels(GameActions::GetComponentsHierarchy<Tag>(from, "I", true)), (List{}));
  EXPECT_EQ(Labels(Extensions_SceneObject::GetComponentsHierarchy<Tag>(root)),
            (List{"r", "p1", "p2", "q", "h", "l"}));
  EXPECT_TRUE(GameActions::GetComponentsHierarchy<Tag>(nullptr).empty());
}

TEST_F(Hierarchy, DepthGrowsBelowObjectsThatContributed) {
  std::vector<std::string> seen;
  // Accepts each tag and notes its label followed by the depth, so "p11" reads as p1 at depth 1.
  const auto record = [&seen](Tag* t, int depth) {
    seen.push_back(t->label + std::to_string(depth));
    return true;
  };
  (void)Extensions_SceneObject::GetComponentsHierarchy<Tag>(root, record);
  // r is at 0, both tags of Panel share 1 and q below them gets 2. Depth counts the objects above
  // that supplied a tag, so l gets 1 although Leaf is two levels under Root.
  EXPECT_EQ(seen, (std::vector<std::string>{"r0", "p11", "p21", "q2", "h1", "l1"}))
      << "Footer has no tag, so Leaf stays at its depth";
  // The next search records into the same list.
  seen.clear();
  (void)Extensions_SceneObject::GetComponentsHierarchy<Tag>(root->GetComponent<Tag>(), record, 5);
  // The last argument is the depth given to the starting object, here 5 in place of 0.
  EXPECT_EQ(seen.front(), "r5");
  // Drops q, the one tag at depth 2; l passes because its depth is 1.
  const auto shallow = [](Tag*, int depth) { return depth <= 1; };
  EXPECT_EQ(Labels(Extensions_SceneObject::GetComponentsHierarchy<Tag>(root, shallow)),
            (std::vector<std::string>{"r", "p1", "p2", "h", "l"}));
}

TEST_F(Hierarchy, RecursiveActionVisitsEveryNodeDepthFirst) {
  // Both spellings are callable names with the same signature and have to behave alike.
  for (auto action : {&Extensions_Transform::RecursiveAction, &Extensions_Transform::RecusiveAction}) {
    std::vector<std::string> names;
    action(&root->transform(), [&names](engine::Transform& t) { names.push_back(t.name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "Panel", "question", "Hidden", "Footer", "Leaf"}));
    // A null start and an empty action must both do nothing, so the list keeps the six names of
    // the first walk.
    action(nullptr, [&names](engine::Transform& t) { names.push_back(t.name()); });
    action(&root->transform(), nullptr);
    EXPECT_EQ(names.size(), 6u);
  }
}

class ComponentCopy : public tumbo_test::WorldTest {
 public:
  Dial* MakeDial(const std::string& name) { return world().CreateGameObject(name)->AddComponent<Dial>(); }
};

TEST_F(ComponentCopy, CopiesTheFieldsAndKeepsIdentity) {
  Dial* source = MakeDial("Source");
  Dial* target = MakeDial("Target");
  source->speed = 4;
  source->label = "fast";
  // The handle points into the source's own object, so a copy that remapped it to the target's
  // transform would be noticed.
  source->target = &source->transform();
  source->stops = {1, 2, 3};
  source->fragile.value = 9;
  Step(3);
  // The source stays enabled, so a copy that also took over the enabled flag would switch the
  // target back on.
  target->SetEnabled(false);
  const int targetUpdates = target->_updates;
  const int id = target->GetInstanceID();
  EXPECT_EQ(Extensions_Component::GetCopyOf(target, source), target);
  EXPECT_EQ(target->speed, 4);
  EXPECT_EQ(target->label, "fast");
  EXPECT_EQ(target->target.Get(), &source->transform()) << "references are kept, not remapped";
  EXPECT_EQ(target->stops, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(target->fragile.value, 9);
  EXPECT_EQ(&target->gameObject(), engine::GameObject::Find("Target")) << "the owner stays";
  EXPECT_EQ(target->GetInstanceID(), id);
  EXPECT_FALSE(target->enabled()) << "the enabled flag is not a field";
  EXPECT_EQ(target->_updates, targetUpdates) << "run-time state stays";
  // Enabling again and running one frame must add exactly one update; two would mean that the copy
  // had registered the component a second time.
  target->SetEnabled(true);
  Step();
  EXPECT_EQ(target->_updates, targetUpdates + 1) << "still registered for its updates, once";
  EXPECT_EQ(source->speed, 4) << "the source is untouched";
}

TEST_F(ComponentCopy, AFailingFieldIsLoggedAndTheOthersStillCopy) {
  Dial* source = MakeDial("Source");
  Dial* target = MakeDial("Target");
  // A negative value makes the codec of Fragile throw.
  source->fragile.value = -1;
  source->label = "after";
  (void)Extensions_Component::GetCopyOf(target, source);
  // The message joins the name given in Describe with the name the component type is registered
  // under.
  EXPECT_TRUE(log.ContainsError("Can't resolve property : fragile of Tests.Dial")) << log.Text();
  EXPECT_EQ(target->label, "after");
  // The failed field keeps the target's earlier value, not the source's -1.
  EXPECT_EQ(target->fragile.value, 0);
}

TEST_F(ComponentCopy, TypesMustMatchExactly) {
  Dial* dial = MakeDial("Dial");
  auto* fast = world().CreateGameObject("Fast")->AddComponent<Tests::FastDial>();
  fast->speed = 8;
  // Caught by hand because the message is compared as well as the exception type.
  try {
    (void)Extensions_Component::GetCopyOf<Dial>(dial, fast);
    FAIL() << "a subclass is not the same type";
  } catch (const engine::Error& e) {
    EXPECT_STREQ(e.what(), "Type not compatible Exception");
  }
  // The check holds in both directions. Naming Dial as the template argument makes both pointers
  // the same static type, so only the run-time type can be what is refused.
  EXPECT_THROW((void)Extensions_Component::GetCopyOf<Dial>(fast, dial), engine::Error);
  // Still the default and not the 8 of fast: the types are compared before a field is written.
  EXPECT_EQ(dial->speed, 1);
  // A null on either side is no error. The target comes back as it was passed, null or unchanged.
  EXPECT_EQ(Extensions_Component::GetCopyOf<Dial>(nullptr, dial), nullptr);
  EXPECT_EQ(Extensions_Component::GetCopyOf<Dial>(dial, nullptr), dial);
}

TEST_F(ComponentCopy, AddComponentAddsACopy) {
  Dial* source = MakeDial("Source");
  source->speed = 3;
  source->stops = {7};
  engine::GameObject* other = world().CreateGameObject("Other");
  Dial* added = Extensions_SceneObject::AddComponent(other, source);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(&added->gameObject(), other);
  EXPECT_EQ(added->speed, 3);
  EXPECT_EQ(added->stops, (std::vector<int>{7}));
  // One component is added and filled, with no second one left behind by the copy.
  EXPECT_EQ(other->GetComponents<Dial>().size(), 1u);
  // Without an object to add to, the result is null and nothing is thrown.
  EXPECT_EQ(Extensions_SceneObject::AddComponent<Dial>(nullptr, source), nullptr);
}

}  // namespace
