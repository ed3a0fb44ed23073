/*
 * Checks the translation table, from choosing a language and looking up texts to editing
 * categories, languages and entries and loading from a file. An entry keeps one text for each
 * language, in the order of the table's language list, so a language's index there is also the
 * index of its text. Adding, removing and merging must keep those two in step. The language is
 * chosen from the device at the first lookup and then held in a cache, which is why tests that
 * need a fresh choice build a new table or reset the cache.
 */
#include "toolkit/localisation/translation_asset.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/error.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Application;
using Lang = engine::SystemLanguage;
using Oskavel::Tools::TranslationAsset;
using Oskavel::Tools::TranslationCategory;
using Oskavel::Tools::TranslationEntry;

/// A table of the given languages with one category "Menu" whose entries
/// each hold texts named "<entry>.<language index>".
std::unique_ptr<TranslationAsset> Table(std::vector<Lang> langs,
                                        std::vector<std::string> entries = {"Play", "Back"}) {
  auto made = engine::ScriptableObject::CreateInstance<TranslationAsset>();
  TranslationAsset& table = *made;
  table.langs = std::move(langs);
  TranslationCategory menu("Menu");
  for (const std::string& name : entries) {
    std::vector<std::string> texts;
    // The text tells where it came from: "Play.1" is the entry Play in the second language.
    for (size_t i = 0; i < table.langs.size(); ++i) texts.push_back(name + "." + std::to_string(i));
    menu.entries.emplace_back(name, texts);
  }
  table.categories.push_back(menu);
  return made;
}

std::vector<std::string> Names(const TranslationAsset& table) {
  std::vector<std::string> out;
  for (const TranslationCategory& c : table.categories) out.push_back(c.name);
  return out;
}

class TranslationAssetTest : public tumbo_test::WorldTest {
 protected:
  // The device language lives in Application and not in the world, so it is reset for the tests
  // that follow.
  ~TranslationAssetTest() override { Application::ResetForTests(); }
};

TEST_F(TranslationAssetTest, ActiveLanguageFollowsTheDeviceWithChineseMappingAndEnglishFallback) {
  struct Case {
    Lang device;
    std::vector<Lang> langs;
    Lang active;
    int index;
  };
  // The Chinese cases show the mapping's limits: Traditional falls back on Chinese, and Chinese on
  // Simplified, but Chinese doesn't fall back on Traditional and gets English instead. An exact
  // match comes first, as with Simplified at index 1 beside Chinese at 0.
  for (const Case& c : {
           Case{Lang::French, {Lang::English, Lang::French}, Lang::French, 1},
           Case{Lang::ChineseTraditional, {Lang::English, Lang::Chinese}, Lang::Chinese, 1},
           Case{
               Lang::ChineseSimplified, {Lang::Chinese, Lang::ChineseSimplified}, Lang::ChineseSimplified, 1},
           Case{Lang::Chinese, {Lang::English, Lang::ChineseSimplified}, Lang::ChineseSimplified, 1},
           Case{Lang::Chinese, {Lang::English, Lang::ChineseTraditional}, Lang::English, 0},
           Case{Lang::German, {Lang::French, Lang::English}, Lang::English, 1},
           // Kept as the table rule says: English without an English column gives -1 (empty labels).
           Case{Lang::German, {Lang::French, Lang::Spanish}, Lang::English, -1},
           Case{Lang::Unknown, {}, Lang::English, -1},
       }) {
    Application::SetSystemLanguage(c.device);
    // Each case needs its own table, since a table keeps the first language it chooses.
    const auto owned = Table(c.langs);
    TranslationAsset& table = *owned;
    // Unknown in the cache means that no choice has been made yet.
    EXPECT_EQ(table.CachedLang(), Lang::Unknown);
    EXPECT_EQ(table.GetActiveLang(), c.active) << static_cast<int>(c.device);
    EXPECT_EQ(table.GetActiveLangIndex(), c.index) << static_cast<int>(c.device);
    EXPECT_EQ(table.CachedLang(), c.active) << "the choice is held";
  }
}

TEST_F(TranslationAssetTest, TheChoiceHoldsUntilTheCacheIsSetToUnknown) {
  Application::SetSystemLanguage(Lang::French);
  const auto owned = Table({Lang::English, Lang::French, Lang::ChineseSimplified});
  TranslationAsset& table = *owned;
  // This first lookup makes the choice: French is at index 1, and the table holds on to it from
  // here.
  EXPECT_EQ(*table.GetText(0, 0), "Play.1");
  Application::SetSystemLanguage(Lang::English);
  EXPECT_EQ(*table.GetText(0, 0), "Play.1") << "a later device change is not seen";
  table.SetCachedLang(Lang::ChineseSimplified);
  EXPECT_EQ(*table.GetText(0, 0), "Play.2") << "a set language is forced";
  // Unknown is not forced like another language; it empties the cache, so the next lookup asks the
  // device again and finds English.
  table.SetCachedLang(Lang::Unknown);
  EXPECT_EQ(table.CachedLang(), Lang::Unknown);
  EXPECT_EQ(*table.GetText(0, 0), "Play.0") << "Unknown chooses again, from the device";
}

TEST_F(TranslationAssetTest, TextLookupGivesNullOutsideTheTable) {
  const auto owned = Table({Lang::English, Lang::French});
  TranslationAsset& table = *owned;
  // "Back" now has one text for two languages. Language 1 is then valid for the table but not for
  // this entry, and the last case expects null for it.
  table.categories[0].entries[1].texts.pop_back();  // a short entry, as an edit could leave it
  struct Case {
    int category, entry, lang;
    const char* text;  // null: none
  };
  for (const Case& c :
       {Case{0, 0, 0, "Play.0"}, Case{0, 1, 0, "Back.0"}, Case{0, 0, 1, "Play.1"}, Case{-1, 0, 0, nullptr},
        Case{0, -1, 0, nullptr}, Case{0, 0, -1, nullptr}, Case{1, 0, 0, nullptr}, Case{0, 2, 0, nullptr},
        Case{0, 0, 2, nullptr}, Case{0, 1, 1, nullptr}}) {
    const std::string* text = table.GetText(c.category, c.entry, c.lang);
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr) << c.category << " " << c.entry << " " << c.lang;
    } else {
      // Stops the test here when the text is missing, because the next line reads through the
      // pointer.
      ASSERT_NE(text, nullptr) << c.category << " " << c.entry << " " << c.lang;
      EXPECT_EQ(*text, c.text);
    }
  }
}

TEST_F(TranslationAssetTest, CategoriesAreAddedRemovedAndRenamedByExactName) {
  const auto owned = engine::ScriptableObject::CreateInstance<TranslationAsset>();
  TranslationAsset& table = *owned;
  // An empty name is stored as "Category", so the second unnamed one is refused as a duplicate.
  EXPECT_TRUE(table.AddCategory(""));
  EXPECT_FALSE(table.AddCategory("")) << "a second unnamed category clashes with \"Category\"";
  EXPECT_TRUE(table.AddCategory("Menu"));
  EXPECT_FALSE(table.AddCategory("Menu"));
  EXPECT_TRUE(table.AddCategory("menu")) << "names compare exactly";
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Category", "Menu", "menu"}));

  // Both refusals must leave the list as it was: the first because "Menu" exists already, the
  // second because there is nothing to rename.
  EXPECT_FALSE(table.RenameCategory("Category", "Menu")) << "the new name is taken";
  EXPECT_FALSE(table.RenameCategory("Nothing", "Other"));
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Category", "Menu", "menu"}));

  // Kept as the table rule says: of two categories with one name, the last is renamed.
  table.categories.emplace_back("Category");
  table.categories.back().entries.emplace_back("Last", std::vector<std::string>{});
  // Two categories are now called "Category", at 0 and 3. The one at 3, which holds the entry
  // "Last", gets the new name.
  EXPECT_TRUE(table.RenameCategory("Category", "Levels"));
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Category", "Menu", "menu", "Levels"}));
  EXPECT_EQ(table.categories[3].entries[0].name, "Last");

  table.categories[1].entries.emplace_back("Play", std::vector<std::string>{});
  table.categories.emplace_back("Menu");
  table.categories.back().entries.emplace_back("Second", std::vector<std::string>{});
  // Clearing takes the first match, the "Menu" at 1, and leaves the one at 4. Removing below also
  // takes the first, whereas renaming took the last.
  EXPECT_TRUE(table.ClearCategory("Menu"));
  EXPECT_EQ(table.categories[1].NbEntries(), 0) << "the first of that name is emptied";
  EXPECT_EQ(table.categories[4].NbEntries(), 1);
  EXPECT_TRUE(table.RemoveCategory("Menu"));
  EXPECT_EQ(Names(table), (std::vector<std::string>{"Category", "menu", "Levels", "Menu"}));
  EXPECT_FALSE(table.RemoveCategory("Nothing"));
  EXPECT_FALSE(table.ClearCategory("Nothing"));
}

TEST_F(TranslationAssetTest, LanguagesAddAndRemoveAColumnInEveryEntry) {
  const auto owned = Table({Lang::English, Lang::French, Lang::German});
  TranslationAsset& table = *owned;
  // A second category with texts of its own, so that a change applied only to the first one would
  // show.
  table.categories.emplace_back("Levels", std::vector<TranslationEntry>{{"World1", {"W", "M", "We"}}});
  // A copy, so the edits below don't touch it and it can serve as the reference.
  const std::vector<TranslationCategory> before = table.categories;

  table.AddLanguage(Lang::French);
  EXPECT_EQ(table.langs.size(), 3u) << "a language already present changes nothing";
  table.AddLanguage(Lang::ChineseSimplified);
  EXPECT_EQ(table.langs.back(), Lang::ChineseSimplified);
  for (const TranslationCategory& c : table.categories) {
    for (const TranslationEntry& e : c.entries) {
      // Three languages plus the new one. Stopping here on a wrong count keeps the next line from
      // reading past the texts.
      ASSERT_EQ(e.NbLang(), 4) << e.name;
      EXPECT_EQ(e.texts[3], "") << "a new language's text is empty";
    }
  }
  // Taking away the column just added must bring back exactly the texts from before.
  table.RemoveLanguage(Lang::ChineseSimplified);
  ASSERT_EQ(table.categories.size(), before.size());
  for (size_t c = 0; c < before.size(); ++c) {
    for (size_t e = 0; e < before[c].entries.size(); ++e)
      EXPECT_EQ(table.categories[c].entries[e].texts, before[c].entries[e].texts);
  }

  table.RemoveLanguage(Lang::French);  // from the middle: the other texts keep their order
  EXPECT_EQ(table.langs, (std::vector<Lang>{Lang::English, Lang::German}));
  // French was column 1, so "M" goes and "We" moves from index 2 to 1, the same shift German makes
  // in the language list.
  EXPECT_EQ(table.categories[1].entries[0].texts, (std::vector<std::string>{"W", "We"}));
  // Removing a language the table doesn't have changes nothing.
  table.RemoveLanguage(Lang::Korean);
  EXPECT_EQ(table.langs.size(), 2u);
}

TEST_F(TranslationAssetTest, MergesCheckTheTextCountAndKeepNewOrPresentEntries) {
  using Entries = std::vector<TranslationEntry>;
  // Each call builds a new table, so the hard merge leaves no trace in the soft one.
  auto merged = [](bool hard) {
    const auto owned = Table({Lang::English, Lang::French}, {"Play", "Back", "Title"});
    TranslationAsset& table = *owned;
    const Entries given{{"Back", {"B", "R"}}, {"Settings", {"S", "P"}}};
    // Counts the given entries whose names the category already has: "Back" is there, "Settings"
    // is not, so 1.
    EXPECT_EQ(table.CheckMerge("Menu", given), 1);
    EXPECT_TRUE(table.MergeCategory("Menu", given, hard));
    std::vector<std::string> out;
    for (const TranslationEntry& e : table.categories[0].entries) out.push_back(e.name + "=" + e.texts[0]);
    return out;
  };
  EXPECT_EQ(merged(true), (std::vector<std::string>{"Play=Play.0", "Title=Title.0", "Back=B", "Settings=S"}))
      << "a hard merge moves the replaced entry to the end";
  // A soft merge keeps the present "Back" with its old text and only adds "Settings".
  EXPECT_EQ(merged(false),
            (std::vector<std::string>{"Play=Play.0", "Back=Back.0", "Title=Title.0", "Settings=S"}));

  const auto owned = Table({Lang::English, Lang::French});
  TranslationAsset& table = *owned;
  const std::vector<TranslationCategory> before = table.categories;
  // -1 stands for a category that doesn't exist, which sets it apart from 0 entries in common.
  EXPECT_EQ(table.CheckMerge("Levels", {}), -1);
  EXPECT_FALSE(table.MergeCategory("Levels", {{"World1", {"W", "M"}}}, true)) << "no such category";
  // "New" has the right two texts but "Short" has one. The whole merge is refused, so the counts
  // must be checked before the first entry goes in.
  EXPECT_FALSE(table.MergeCategory("Menu", {{"New", {"N", "N"}}, {"Short", {"S"}}}, true));
  EXPECT_FALSE(table.MergeCategory("Menu", {{"Long", {"L", "L", "L"}}}, false));
  ASSERT_EQ(table.categories[0].NbEntries(), before[0].NbEntries()) << "a refused merge changes nothing";
}

TEST_F(TranslationAssetTest, LoadsFromAResourceFileAndRejectsAnEntryOfTheWrongTextCount) {
  // A language may be given by name or by number; the 14 here is read as French.
  content.Write("resources/TranslationsAsset.json", R"({"type": "Oskavel.Tools.TranslationAsset",
      "langs": ["English", 14, "ChineseSimplified"],
      "categories": [{"name": "Menu", "entries": [{"name": "Play", "texts": ["Play", "Jouer", "开始"]}]}]})");
  content.Write("resources/Broken.json", R"({"type": "Oskavel.Tools.TranslationAsset",
      "langs": ["English", "French"],
      "categories": [{"name": "Menu", "entries": [{"name": "Play", "texts": ["Play", "Jouer"]},
                                                  {"name": "Back", "texts": ["Back"]}]}]})");
  auto* table = engine::Resources::Load<TranslationAsset>("TranslationsAsset");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->langs, (std::vector<Lang>{Lang::English, Lang::French, Lang::ChineseSimplified}));
  EXPECT_EQ(*table->GetText(0, 0, 2), "开始");
  // Loading makes no choice of language, and a lookup with an explicit language index makes none
  // either.
  EXPECT_FALSE(table->cached);
  try {
    (void)engine::Resources::Load<TranslationAsset>("Broken");
    // Reached only if the load didn't throw, which would otherwise let the test pass without a
    // check.
    ADD_FAILURE() << "a short entry loaded";
  } catch (const engine::ContentError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("Broken.json"));
    // The message has to name the file, the place within it and the reason. Indexes count from 0,
    // so entry 1 of category 0 is "Back", with one text for two languages.
    EXPECT_THAT(e.what(), testing::HasSubstr("/categories/0/entries/1/texts"));
    EXPECT_THAT(e.what(), testing::HasSubstr("\"Back\" has 1 texts for 2 languages"));
  }
}

}  // namespace
