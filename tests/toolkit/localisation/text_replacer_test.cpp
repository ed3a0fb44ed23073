/*
 * Checks how placeholders in a label's text are replaced, first the plain string function and then
 * the components that use it. Of several replacers for one label, the first to start gathers the
 * others and writes the result for them all. Each frame it works from the text the label began
 * with, applying its own replacement and then the others in order. Tests therefore fill in the
 * fields on an inactive object, activate it and step a frame before they read the label.
 */
#include "toolkit/localisation/text_replacer.hpp"

#include <gtest/gtest.h>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/transform.hpp"
#include "support/world_fixture.hpp"

namespace {

using Oskavel::Tools::TextReplacer;
using Oskavel::Tools::TextReplacer_Version;
using Oskavel::Tools::TextReplacerBase;

TEST(TextReplace, ReplacesLeftToRightWithoutOverlapAndNeverTheInsertedText) {
  struct Case {
    const char* text;
    const char* toReplace;
    const char* by;
    const char* expected;
  };
  // In "{{0}}" the search finds "{0}" at index 1, and the outer braces stay around the inserted
  // "1".
  for (const Case& c : {
           Case{"Level {0}", "{0}", "3", "Level 3"},
           Case{"{0} and {0}", "{0}", "x", "x and x"},
           Case{"{0}", "{0}", "a{0}", "a{0}"},  // the search goes on after the inserted text
           Case{"{0}{0}", "{0}", "{0}{0}", "{0}{0}{0}{0}"},
           Case{"aaa", "aa", "b", "ba"},  // no overlap
           Case{"{{0}}", "{0}", "1", "{1}"},
           Case{"v{0}!", "{0}", "", "v!"},
           Case{"no placeholder", "{0}", "x", "no placeholder"},
           Case{"{0}", "", "x", "{0}"},  // an empty placeholder replaces nothing
           Case{"", "", "x", ""},
           Case{"", "{0}", "x", ""},
       }) {
    EXPECT_EQ(TextReplacerBase::Replace(c.text, c.toReplace, c.by), c.expected)
        << '"' << c.text << "\" " << c.toReplace << " -> " << c.by;
  }
}

class TextReplacerTest : public tumbo_test::WorldTest {
 protected:
  /// An inactive object with a plain label and a rich-text label.
  engine::GameObject* MakeLabel(const char* name, const char* text, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = world().CreateGameObject(name);
    if (parent != nullptr) o->transform().SetParent(&parent->transform(), false);
    // Kept inactive so that replacers can be added and filled in before they start.
    o->SetActive(false);
    o->AddComponent<engine::Text>()->text = text;
    // The rich label gets the same text within tags, so a test sees that both kinds are updated
    // and that the markup is left as it was.
    o->AddComponent<engine::RichTextLabel>()->text = std::string("<b>") + text + "</b>";
    return o;
  }
  template <class T>
  T* AddReplacer(engine::GameObject* o, const char* placeholder, const char* by = "") {
    T* r = o->AddComponent<T>();
    r->toReplace = placeholder;
    r->SetReplaceBy(by);
    return r;
  }
};

TEST_F(TextReplacerTest, TheFirstToStartSubstitutesEveryReplacerEveryFrame) {
  engine::GameObject* o = MakeLabel("Score", "World {0}, level {1}");
  auto* worldNumber = AddReplacer<TextReplacer>(o, "{0}", "1");
  auto* level = AddReplacer<TextReplacer>(o, "{1}", "2");
  o->SetActive(true);
  Step();
  EXPECT_TRUE(worldNumber->isFirst);
  EXPECT_FALSE(level->isFirst);
  ASSERT_EQ(worldNumber->replacers.size(), 1u);
  EXPECT_EQ(worldNumber->replacers[0].Get(), level);
  EXPECT_EQ(o->GetComponent<engine::Text>()->text, "World 1, level 2");
  EXPECT_EQ(o->GetComponent<engine::RichTextLabel>()->text, "<b>World 1, level 2</b>");
  level->SetReplaceBy("3");
  // The replacers run in turn on the initial text: "World {0}, level {1}" becomes "World {1},
  // level {1}", and the second one then puts 3 in both places.
  worldNumber->SetReplaceBy("{1}");  // inserted placeholders of a later replacer are replaced by it
  Step();
  EXPECT_EQ(o->GetComponent<engine::Text>()->text, "World 3, level 3") << "recomputed from the initial text";
}

TEST_F(TextReplacerTest, ReplacersBelowTheLabelAreGatheredDepthFirst) {
  engine::GameObject* o = MakeLabel("Label", "{0}{1}{2}");
  engine::GameObject* child = world().CreateGameObject("Child");
  child->transform().SetParent(&o->transform(), false);
  engine::GameObject* grandChild = world().CreateGameObject("GrandChild");
  grandChild->transform().SetParent(&child->transform(), false);
  grandChild->SetActive(false);  // inactive, gathered all the same
  auto* first = AddReplacer<TextReplacer>(o, "{0}", "a");
  // Added before the child's replacer on purpose: the expected order, Child then GrandChild, can
  // then only come from the hierarchy and not from the order of creation.
  AddReplacer<TextReplacer>(grandChild, "{2}", "c");
  AddReplacer<TextReplacer>(child, "{1}", "b");
  o->SetActive(true);
  Step();
  ASSERT_EQ(first->replacers.size(), 2u);
  EXPECT_EQ(first->replacers[0]->name(), "Child");
  EXPECT_EQ(first->replacers[1]->name(), "GrandChild");
  EXPECT_EQ(o->GetComponent<engine::Text>()->text, "abc");
}

TEST_F(TextReplacerTest, TheVersionReplacerShowsTheVersionResource) {
  // Written before the label starts, so the resource is there when the replacer needs its text.
  content.Write("resources/version.txt", "1.4.2");
  engine::GameObject* o = MakeLabel("Version", "v{0}");
  auto* version = o->AddComponent<TextReplacer_Version>();
  o->SetActive(true);
  Step();
  EXPECT_EQ(version->ReplaceBy(), "1.4.2");
  EXPECT_EQ(o->GetComponent<engine::Text>()->text, "v1.4.2");
}

TEST_F(TextReplacerTest, ALabelWithoutAVersionResourceLosesOnlyItsPlaceholder) {
  engine::GameObject* o = MakeLabel("Version", "v{0}");
  o->AddComponent<TextReplacer_Version>();
  o->SetActive(true);
  Step();
  // Without the resource the replacement is empty, so the placeholder goes and the "v" before it
  // stays.
  EXPECT_EQ(o->GetComponent<engine::Text>()->text, "v");
}

TEST_F(TextReplacerTest, SceneFilesSetThePlaceholderAndTheReplacement) {
  content.Write("scenes/Replace.json", R"({"objects": [{"name": "Label", "components": [
      {"type": "Text", "text": "Hello {name}"},
      {"type": "Oskavel.Tools.TextReplacer", "toReplace": "{name}", "replaceBy": "Kruffel"}]}]})");
  world().scenes().LoadSceneNow("Replace");
  // The replacement is made in a frame, not by the load, so one step is needed before the label is
  // read.
  Step();
  EXPECT_EQ(engine::GameObject::Find("Label")->GetComponent<engine::Text>()->text, "Hello Kruffel");
}

}  // namespace
