// The demo's translation table, drawn: one row of labels per language, with
// the fonts the engine falls back on. The picture goes to
// out/localisation/translated_labels.png for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/application.hpp"
#include "engine/app/source_tree.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "support/offscreen.hpp"
#include "support/world_fixture.hpp"
#include "toolkit/localisation/translation.hpp"

namespace {

using engine::Application;
using Lang = engine::SystemLanguage;
using Oskavel::Tools::Translation;
using Oskavel::Tools::TranslationAsset;

// Wide enough for the last column, which starts at 500 and is 180 wide, so it ends at 680.
constexpr int kWidth = 720;
constexpr int kRowHeight = 60;
// The order matters twice: the table must list its languages in this order, and the entries of its
// "Languages" category must follow it from "English" on, because the drawing test adds the row
// number to that entry's index.
const std::vector<Lang> kRows = {Lang::English, Lang::French, Lang::ChineseSimplified,
                                 Lang::ChineseTraditional};

class DemoTranslations : public tumbo_test::WorldTest {
 protected:
  // Starts the world again on the demo's own content folder, so the tests read the real table and
  // fonts rather than content written for a test.
  DemoTranslations() { Restart({.contentRoot = engine::DemoContentDir()}); }
  ~DemoTranslations() override { Application::ResetForTests(); }

  /// The entry's index in the demo table, by names.
  static std::pair<int, int> Find(TranslationAsset& table, std::string_view category,
                                  std::string_view entry) {
    for (size_t c = 0; c < table.categories.size(); ++c) {
      if (table.categories[c].name != category) continue;
      for (size_t e = 0; e < table.categories[c].entries.size(); ++e) {
        if (table.categories[c].entries[e].name == entry) return {static_cast<int>(c), static_cast<int>(e)};
      }
    }
    // Records a failure without ending the test, so one run reports each missing name.
    ADD_FAILURE() << category << "/" << entry << " is not in the demo table";
    return {-1, -1};
  }

  // Places a label by a rectangle measured from the row's lower left corner. Both anchors sit on
  // that corner and the position is the rectangle's centre: {10, 180, 180, 60} gives the position
  // (100, 210) and the size (180, 60).
  engine::RichTextLabel* MakeLabel(engine::GameObject& row, engine::Rect rect, std::pair<int, int> entry) {
    engine::GameObject* o = world().CreateGameObject("Label");
    o->transform().SetParent(&row.transform(), false);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->anchoredPosition = rect.center();
    r->sizeDelta = rect.size();
    auto* label = o->AddComponent<engine::RichTextLabel>();
    label->fontSize = 26;
    label->color = {1, 1, 1, 1};
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    auto* translation = o->AddComponent<Translation>();
    // Set while the row is still inactive, so the entry is already chosen when the component is
    // enabled and fills in the label.
    translation->category = entry.first;
    translation->entry = entry.second;
    return label;
  }
};

TEST_F(DemoTranslations, EveryEntryHasATextInEveryLanguage) {
  TranslationAsset* table = Translation::tr();
  ASSERT_NE(table, nullptr) << "content/resources/TranslationsAsset.json";
  // Texts are found by the position of their language, so the order is checked and not just the
  // set of languages.
  EXPECT_EQ(table->langs, kRows);
  for (const char* needed :
       {"Menu/Title", "Menu/Play", "Menu/Back", "Menu/Settings", "Menu/Restart", "LevelSelect/World1",
        "LevelSelect/World2", "LevelSelect/Level1", "LevelSelect/Level3", "Languages/French",
        "ParentalGate/Question", "Shell/RateUs", "Shell/MoreGames", "Shell/MailUs", "Game/Skip", "Game/Up",
        "Game/Down", "Game/Go", "Game/Again"}) {
    const std::string_view path = needed;
    // Splits at the slash: "Menu/Title" has it at 4, giving the category "Menu" and the entry
    // "Title".
    const size_t slash = path.find('/');
    (void)Find(*table, path.substr(0, slash), path.substr(slash + 1));
  }
  for (const auto& category : table->categories) {
    for (const auto& entry : category.entries) {
      // Only empty texts are looked for here, since loading a table already refuses an entry with
      // too few or too many texts.
      for (const std::string& text : entry.texts)
        EXPECT_FALSE(text.empty()) << category.name << "/" << entry.name;
    }
  }
}

TEST_F(DemoTranslations, LabelsShowEnglishFrenchAndChineseInTheDemoFonts) {
  TUMBO_REQUIRE_GL(display, kWidth, kRowHeight * 4);
  TranslationAsset* table = Translation::tr();
  ASSERT_NE(table, nullptr);
  auto* canvas = world().CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
  canvas->gameObject().AddComponent<engine::RectTransform>();
  const std::pair<int, int> columns[] = {Find(*table, "Languages", "English"), Find(*table, "Menu", "Title"),
                                         Find(*table, "Menu", "Play"), Find(*table, "LevelSelect", "World1")};
  // The third column's box runs from 400 to 580, past the start of the fourth at 500. Only its
  // short text keeps the two apart, so a longer entry there needs new positions.
  const float left[] = {10, 190, 400, 500};
  std::vector<std::vector<engine::RichTextLabel*>> labels;
  for (size_t row = 0; row < kRows.size(); ++row) {
    engine::GameObject* group = world().CreateGameObject(std::string("Row ") + std::to_string(row));
    group->transform().SetParent(&canvas->transform(), false);
    // Switched off before its labels are made, so that none of them picks a language before the
    // row's own is set.
    group->SetActive(false);
    // Row 0 gets 60 * 3.5 - 30 = 180 and row 3 gets 0, so the four rows fill the heights 0 to 240
    // with no gap.
    const float y = static_cast<float>(kRowHeight) * (3.5f - static_cast<float>(row)) - kRowHeight * 0.5f;
    labels.emplace_back();
    for (size_t c = 0; c < 4; ++c) {
      std::pair<int, int> entry = columns[c];
      if (c == 0) entry.second += static_cast<int>(row);  // the row's own language name
      labels.back().push_back(MakeLabel(*group, {left[c], y, 180, kRowHeight}, entry));
    }
    // A row takes the table's language when it is enabled, and keeps it.
    table->SetCachedLang(kRows[row]);
    group->SetActive(true);
  }

  // The title is the same in each language and keeps its tags, because the label's text is the
  // source string; the tags only take effect when it is drawn.
  const std::vector<std::vector<std::string>> expected = {
      {"English", "<b>Tumbo</b> <color=#e07020>Kruffel</color>", "Play", "The Bakery"},
      {"Français", "<b>Tumbo</b> <color=#e07020>Kruffel</color>", "Jouer", "La Boulangerie"},
      {"简体中文", "<b>Tumbo</b> <color=#e07020>Kruffel</color>", "开始", "面包房"},
      {"繁體中文", "<b>Tumbo</b> <color=#e07020>Kruffel</color>", "開始", "麵包房"}};
  for (size_t row = 0; row < kRows.size(); ++row) {
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(labels[row][c]->text, expected[row][c]) << row << " " << c;
  }

  // A dark background, so that neither the white text nor the orange run can be mistaken for it
  // when pixels are counted.
  display->graphics().Clear(engine::Color{0.1f, 0.12f, 0.2f, 1});
  world().GetSystem<engine::UiSystem>()->DrawCanvases();
  const engine::Bitmap frame = display->ReadPixels();
  // Made first because the picture is saved into it. The path is relative to the working
  // directory, so the full path is printed below.
  std::filesystem::create_directories("out/localisation");
  frame.SavePng("out/localisation/translated_labels.png");
  std::printf("picture: %s\n", std::filesystem::absolute("out/localisation/translated_labels.png").c_str());

  for (size_t row = 0; row < kRows.size(); ++row) {
    for (size_t c = 0; c < 4; ++c) {
      const engine::Rect drawn = labels[row][c]->drawnRect();
      // A right string alone doesn't prove that its font has the glyphs; a drawn width above 20
      // shows that the label put something on the canvas.
      EXPECT_GT(drawn.width, 20) << "row " << row << " column " << c << " drew";
    }
    // The title's colour tag: its orange run shows in every row.
    const engine::Rect title = labels[row][1]->drawnRect();
    int orange = 0;
    for (int y = static_cast<int>(title.yMin()); y < static_cast<int>(title.yMax()); ++y) {
      for (int x = static_cast<int>(title.xMin()); x < static_cast<int>(title.xMax()); ++x) {
        // The colour is the tag's #e07020, split into 0xe0, 0x70 and 0x20. The last argument
        // leaves room for pixels that are not exactly that colour, such as blended glyph edges.
        orange += support::PixelIs(frame, x, y, engine::Color32{0xe0, 0x70, 0x20, 255}, 30) ? 1 : 0;
      }
    }
    EXPECT_GT(orange, 20) << "row " << row;
  }
}

}  // namespace
