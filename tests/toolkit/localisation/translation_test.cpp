#include "toolkit/localisation/translation.hpp"

#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/content/resources.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/operations.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Application;
using Lang = engine::SystemLanguage;
using Oskavel::Tools::Translation;
using Oskavel::Tools::TranslationAsset;

constexpr const char* kTable = R"({"type": "Oskavel.Tools.TranslationAsset",
    "langs": ["English", "French", "ChineseSimplified"],
    "categories": [{"name": "Menu", "entries": [
        {"name": "Play", "texts": ["Play", "Jouer", "开始"]},
        {"name": "Back", "texts": ["<b>Back</b>", "<b>Retour</b>", "<b>返回</b>"]}]}]})";

class TranslationTest : public tumbo_test::WorldTest {
 protected:
  ~TranslationTest() override { Application::ResetForTests(); }

  /// An object with a plain label, a rich-text label and a translation of
  /// entry (category, entry), made inactive so that it wakes when activated.
  struct Label {
    engine::GameObject* object;
    engine::Text* text;
    engine::RichTextLabel* rich;
    Translation* translation;
  };
  Label MakeLabel(int category, int entry, bool activate = true) {
    engine::GameObject* o = world().CreateGameObject("Label");
    o->SetActive(false);
    Label l{o, o->AddComponent<engine::Text>(), o->AddComponent<engine::RichTextLabel>(),
            o->AddComponent<Translation>()};
    l.text->text = l.rich->text = "as written";
    l.translation->category = category;
    l.translation->entry = entry;
    if (activate) o->SetActive(true);
    return l;
  }
};

TEST_F(TranslationTest, EnablingFillsEveryLabelInTheActiveLanguage) {
  content.Write("resources/TranslationsAsset.json", kTable);
  struct Case {
    Lang device;
    const char* play;
    const char* back;
  };
  for (const Case& c :
       {Case{Lang::English, "Play", "<b>Back</b>"}, Case{Lang::French, "Jouer", "<b>Retour</b>"},
        Case{Lang::Chinese, "开始", "<b>返回</b>"}, Case{Lang::Korean, "Play", "<b>Back</b>"}}) {
    Restart();
    Application::SetSystemLanguage(c.device);
    const Label play = MakeLabel(0, 0);
    const Label back = MakeLabel(0, 1);
    EXPECT_EQ(play.text->text, c.play);
    EXPECT_EQ(play.rich->text, c.play);
    EXPECT_EQ(back.rich->text, c.back);
    ASSERT_EQ(play.translation->texts.size(), 1u) << "the rich-text label is not a plain text";
    ASSERT_EQ(play.translation->tmpTexts.size(), 1u);
    EXPECT_EQ(play.translation->translations.Get(), Translation::tr()) << "the shared table";
  }
}

TEST_F(TranslationTest, ReenablingAfterAForcedLanguageShowsIt) {
  content.Write("resources/TranslationsAsset.json", kTable);
  Application::SetSystemLanguage(Lang::English);
  const Label play = MakeLabel(0, 0);
  Translation::tr()->SetCachedLang(Lang::French);
  EXPECT_EQ(play.text->text, "Play") << "applied on enable only";
  play.translation->SetEnabled(false);
  play.translation->SetEnabled(true);
  EXPECT_EQ(play.text->text, "Jouer");
}

TEST_F(TranslationTest, ChooseLanguageAppliesToEveryLabelOfTheTable) {
  content.Write("resources/TranslationsAsset.json", kTable);
  content.Write("resources/Other.json", kTable);
  Application::SetSystemLanguage(Lang::English);
  const Label play = MakeLabel(0, 0);
  const Label back = MakeLabel(0, 1);
  const Label other = MakeLabel(0, 0, false);
  other.translation->translations = engine::Resources::Load<TranslationAsset>("Other");
  other.object->SetActive(true);
  const engine::OperationInfo* choose = engine::FindOperation(*play.translation, "ChooseLanguage");
  ASSERT_NE(choose, nullptr) << "content can call it";
  choose->Invoke(*play.translation, static_cast<int>(Lang::ChineseSimplified));
  EXPECT_EQ(play.text->text, "开始");
  EXPECT_EQ(back.rich->text, "<b>返回</b>");
  EXPECT_EQ(other.text->text, "Play") << "a label of another table keeps its language";
}

TEST_F(TranslationTest, WhatLeavesLabelsEmptyOrUntouched) {
  struct Case {
    const char* name;
    const char* table;  // null: no "TranslationsAsset" resource
    Lang device;
    int category, entry;
    const char* shown;
  };
  constexpr const char* kNoEnglish =
      R"({"type": "Oskavel.Tools.TranslationAsset", "langs": ["French", "Spanish"],
      "categories": [{"name": "Menu", "entries": [{"name": "Play", "texts": ["Jouer", "Jugar"]}]}]})";
  for (const Case& c : {
           Case{"an entry outside the category", kTable, Lang::English, 0, 5, ""},
           Case{"a category outside the table", kTable, Lang::English, 3, 0, ""},
           Case{"a negative entry does nothing", kTable, Lang::English, 0, -1, "as written"},
           Case{"a negative category does nothing", kTable, Lang::English, -1, 0, "as written"},
           // Kept as the table rule says: the English fallback of a table without English empties labels.
           Case{"no English column", kNoEnglish, Lang::German, 0, 0, ""},
           Case{"no shared table", nullptr, Lang::English, 0, 0, "as written"},
       }) {
    std::filesystem::remove_all(content.path() / "resources");
    if (c.table != nullptr) content.Write("resources/TranslationsAsset.json", c.table);
    Restart();
    Application::SetSystemLanguage(c.device);
    const Label l = MakeLabel(c.category, c.entry);
    EXPECT_EQ(l.text->text, c.shown) << c.name;
    EXPECT_EQ(l.rich->text, c.shown) << c.name;
  }
}

TEST_F(TranslationTest, AResourceOfAnotherTypeLeavesTheSharedTableEmpty) {
  content.Write("resources/TranslationsAsset.txt", "not a table");
  EXPECT_EQ(Translation::tr(), nullptr);
  const Label l = MakeLabel(0, 0);
  EXPECT_EQ(l.text->text, "as written");
}

TEST_F(TranslationTest, SceneFilesSetTheFieldsByName) {
  content.Write("resources/TranslationsAsset.json", kTable);
  content.Write("resources/Own.json", R"({"type": "Oskavel.Tools.TranslationAsset", "langs": ["English"],
      "categories": [{"name": "A", "entries": [{"name": "x", "texts": ["own"]}]}]})");
  content.Write("scenes/Labels.json", R"({"objects": [
      {"name": "Shared", "components": [{"type": "RichTextLabel", "text": "?", "fontSize": 20},
          {"type": "Oskavel.Tools.Translation", "category": 0, "catName": "Menu", "entry": 1, "entName": "Back"}]},
      {"name": "Own", "components": [{"type": "Text"},
          {"type": "Oskavel.Tools.Translation", "translations": "asset:resources/Own", "category": 0, "entry": 0}]}]})");
  Application::SetSystemLanguage(Lang::French);
  world().scenes().LoadSceneNow("Labels");
  EXPECT_EQ(engine::GameObject::Find("Shared")->GetComponent<engine::RichTextLabel>()->text, "<b>Retour</b>");
  EXPECT_EQ(engine::GameObject::Find("Own")->GetComponent<engine::Text>()->text, "own")
      << "English, the fallback of a table without French";
}

}  // namespace
