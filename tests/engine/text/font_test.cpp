/*
 * Checks how fonts load, which face draws each character, and what labels with Chinese and Latin
 * text put on the screen. The first two tests call the Font functions directly. The later ones go
 * through a fixture that makes a label, draws the canvas and reads the frame back, so they judge
 * pixels and the label's drawn rectangle. Those need a 200 x 100 display, the size the UI fixture
 * gives the screen.
 */
#include "engine/text/font.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/error.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "engine/ui/ui_system.hpp"
#include "support/offscreen.hpp"
#include "support/world_fixture.hpp"

namespace engine::testing {
namespace {

using tumbo_test::TempDir;

constexpr uint32_t kKai = 0x5F00;   // 开
constexpr uint32_t kShi = 0x59CB;   // 始
constexpr uint32_t kGuan = 0x95DC;  // 關, traditional

TEST(Font, ReadsTheFacesOfACollectionAndRejectsOneItLacks) {
  const std::shared_ptr<Font> first = Font::Load(TUMBO_CJK_FONT);
  const std::shared_ptr<Font> second = Font::Load(TUMBO_CJK_FONT, 1);
  EXPECT_TRUE(first->HasGlyph(kKai));
  EXPECT_TRUE(second->HasGlyph(kKai));
  EXPECT_NE(first->name, second->name);
  try {
    (void)Font::Load(TUMBO_CJK_FONT, 7);
    ADD_FAILURE() << "a face the collection lacks loaded";
  } catch (const ContentError& e) {
    // Faces count from 0, so a file of 2 has faces 0 and 1. The message has to name both the face
    // asked for and the count.
    EXPECT_THAT(e.what(), ::testing::HasSubstr("wqy-microhei.ttc: no face 7 (the file has 2)"));
  }
  EXPECT_THROW((void)Font::Load("/nonexistent/font.ttf"), ContentError);
  TempDir dir;
  // A collection header that claims 200 faces in a 16-byte file.
  const std::filesystem::path cut = dir.Write("cut.ttc", std::string("ttcf\0\1\0\0\0\0\0\xC8\0\0\0\x10", 16));
  // Face 3 is below the claimed 200, so a check against that count alone would let it through. Its
  // offset would start at byte 12 + 3 * 4 = 24, past the end of the 16 bytes.
  EXPECT_THROW((void)Font::Load(cut, 3), ContentError);
  EXPECT_THROW((void)Font::Load(dir.Write("tiny.ttf", "abc")), ContentError);
}

TEST(Font, EachCharacterIsDrawnByTheFirstFaceOfTheChainThatHasIt) {
  Font* latin = Font::Default().get();
  Font* bold = Font::Default(FontStyle::Bold).get();
  Font* cjk = Font::Cjk();
  ASSERT_NE(cjk, nullptr) << "fonts-wqy-microhei is installed by scripts/install-deps.sh";
  struct Case {
    uint32_t codepoint;
    Font* preferred;
    FontStyle style;
    Font* expected;
  };
  // The rows fix the order of the chain: the preferred face, then the default face of the style,
  // then the CJK face. When none has the character, the answer is the first face asked, never
  // null.
  for (const Case& c : {
           Case{'A', nullptr, FontStyle::Normal, latin},
           Case{0xE9, nullptr, FontStyle::Normal, latin},  // é
           Case{'A', nullptr, FontStyle::Bold, bold},
           Case{kKai, nullptr, FontStyle::Normal, cjk},
           Case{kGuan, nullptr, FontStyle::Bold, cjk},  // no bold CJK face: the regular one
           Case{'A', cjk, FontStyle::Normal, cjk},      // a label's own face first
           Case{kKai, latin, FontStyle::Normal, cjk},
           Case{0xE000, nullptr, FontStyle::Normal, latin},  // nobody has it: the first face's box
           Case{0xE000, cjk, FontStyle::Normal, cjk},
       }) {
    EXPECT_EQ(Font::For(c.codepoint, c.preferred, c.style), c.expected) << std::hex << c.codepoint;
  }
}

class CjkLabelTest : public UiTest {
 protected:
  /// Draws one white label on black and returns the frame.
  Bitmap Draw(Display& display, const char* text, Text** made = nullptr) {
    // Labels of earlier calls stay under the canvas at the same place, so they are switched off
    // before the new one is drawn.
    for (Text* old : canvas->gameObject().GetComponentsInChildren<Text>()) old->gameObject().SetActive(false);
    display.graphics().Clear(Color{0, 0, 0, 1});
    Text* t = MakeRect("Label", {100, 50}, {200, 100})->AddComponent<Text>();
    t->text = text;
    t->fontSize = 40;
    t->color = {1, 1, 1, 1};
    t->alignment = TextAnchor::MiddleCenter;
    world().GetSystem<UiSystem>()->DrawCanvases();
    // The label outlives the call, so a caller can still ask for its drawn rectangle.
    if (made != nullptr) *made = t;
    return display.ReadPixels();
  }
};

TEST_F(CjkLabelTest, ChineseCharactersDrawTheirOwnGlyphsNotBoxes) {
  TUMBO_REQUIRE_GL(display, 200, 100);
  const Bitmap kai = Draw(*display, "开");
  const Bitmap shi = Draw(*display, "始");
  const Bitmap box = Draw(*display, "\xEE\x80\x80");  // U+E000: a box
  const Bitmap box2 = Draw(*display, "\xEE\x80\x81");
  // A pixel counts as lit above 128, which leaves out faint edges. The two differ counts take
  // pixels lit in one frame and dark in the other.
  int differ = 0, boxDiffer = 0, ink = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      ink += kai.GetPixel(x, y).r > 128 ? 1 : 0;
      differ += (kai.GetPixel(x, y).r > 128) != (shi.GetPixel(x, y).r > 128) ? 1 : 0;
      boxDiffer += (box.GetPixel(x, y).r > 128) != (box2.GetPixel(x, y).r > 128) ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 100) << "开 drew";
  EXPECT_EQ(boxDiffer, 0) << "missing glyphs all draw the same box";
  EXPECT_GT(differ, 100) << "two characters draw two different shapes";
  Text* label = nullptr;
  (void)Draw(*display, "开", &label);
  // Kept now, because the next Draw points label at a new object.
  const float one = label->drawnRect().width;
  (void)Draw(*display, "开始", &label);
  EXPECT_GT(one, 20);
  // Two characters on top of each other would leave the ratio near 1; side by side it nears 2, and
  // 1.8 leaves some slack.
  EXPECT_GT(label->drawnRect().width, 1.8f * one) << "the second character is laid after the first";
}

TEST_F(CjkLabelTest, RichTextColoursAndSizesMixedScripts) {
  TUMBO_REQUIRE_GL(display, 200, 100);
  Text* label = nullptr;
  const Bitmap plain = Draw(*display, "Play 开始", &label);
  const float plainHeight = label->drawnRect().height;
  const Bitmap rich = Draw(*display, "<color=#ff0000>Play</color> <size=20>开始</size>", &label);
  EXPECT_GT(support::CountPixels(rich, Color32{255, 0, 0, 255}, 40), 30) << "the coloured run is red";
  EXPECT_EQ(support::CountPixels(plain, Color32{255, 0, 0, 255}, 40), 0);
  const Bitmap small = Draw(*display, "<size=20>开始</size>", &label);
  // Size 20 is half of the label's 40, so the height should come to about half; 0.7 leaves slack.
  EXPECT_LT(label->drawnRect().height, plainHeight * 0.7f) << "the size tag makes the glyphs smaller";
  const Bitmap bold = Draw(*display, "<b>开始 Play</b>", &label);
  const int boldInk = support::CountPixels(bold, Color32{255, 255, 255, 255}, 100);
  const int plainInk = support::CountPixels(Draw(*display, "开始 Play"), Color32{255, 255, 255, 255}, 100);
  // The Chinese characters use the regular face in bold too, as the chain test shows, so the added
  // ink is expected from the Latin letters.
  EXPECT_GT(boldInk, plainInk) << "the Latin run of a bold label is bold";
}

}  // namespace
}  // namespace engine::testing
