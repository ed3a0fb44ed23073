/*
 * Checks where a label's text lands: inside its rectangle, wrapped at its width or running past
 * it, and scaled with the canvas. The first test draws two labels and sorts the lit pixels of the
 * frame. The others call Populate, which lays the text out, and then read drawnRect, so they need
 * no display.
 */
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include "engine/ui/ui_fixture.hpp"
#include "engine/ui/ui_system.hpp"
#include "support/offscreen.hpp"

namespace engine::testing {
namespace {

class LabelTest : public UiTest {};

// Each label draws white text on black; every lit pixel lies inside its rectangle.
TEST_F(LabelTest, LabelDrawsInsideItsRectangle) {
  TUMBO_REQUIRE_GL(display, 200, 100);
  display->graphics().Clear(Color{0, 0, 0, 1});
  struct Case {
    TextAnchor alignment;
    Rect rect;
  };
  for (const Case& c :
       {Case{TextAnchor::UpperLeft, {10, 50, 90, 40}}, Case{TextAnchor::LowerRight, {110, 10, 80, 40}}}) {
    // MakeRect places by the centre: {10, 50, 90, 40} spans x 10 to 100 and y 50 to 90, so its
    // centre is (55, 70).
    GameObject* o = MakeRect("Label", c.rect.center(), c.rect.size());
    Text* t = o->AddComponent<Text>();
    t->text = "Hi <b>there</b>";
    t->fontSize = 16;
    t->color = {1, 1, 1, 1};
    t->alignment = c.alignment;
  }
  world().GetSystem<UiSystem>()->DrawCanvases();
  const Bitmap frame = display->ReadPixels();
  int inside[2] = {0, 0};
  int outside = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (frame.GetPixel(x, y).r < 128) continue;
      // The pixel's centre is tested, so no pixel falls on an edge: column 99 counts as 99.5,
      // inside the first rectangle, and column 100 as 100.5, outside.
      const Vector2 p{x + 0.5f, y + 0.5f};
      if (Rect{10, 50, 90, 40}.Contains(p)) {
        ++inside[0];
      } else if (Rect{110, 10, 80, 40}.Contains(p)) {
        ++inside[1];
      } else {
        ++outside;
      }
    }
  }
  EXPECT_GT(inside[0], 50) << "the upper-left label drew";
  EXPECT_GT(inside[1], 50) << "the lower-right label drew";
  EXPECT_EQ(outside, 0);
  // Aligned to its corner: the lower-right label's ink touches the right and bottom edges' neighbourhood.
  Rect drawn = canvas->gameObject().GetComponentsInChildren<Text>()[1]->drawnRect();
  // The second rectangle ends at x = 110 + 80 = 190 and starts at y = 10.
  EXPECT_NEAR(drawn.xMax(), 190, 3);
  EXPECT_LT(drawn.yMin(), 16);
}

TEST_F(LabelTest, WrapsAtTheRectangleWidthUnlessOverflowing) {
  Text* t = MakeRect("Label", {100, 50}, {40, 100})->AddComponent<Text>();
  t->text = "one two three four";
  UiMesh mesh;
  t->Populate(mesh);
  const Rect wrapped = t->drawnRect();
  EXPECT_LE(wrapped.width, 40);
  EXPECT_GT(wrapped.height, 2 * 14) << "at least three lines";
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  // The layout has to run again before drawnRect can show the changed mode.
  t->Populate(mesh);
  EXPECT_GT(t->drawnRect().width, 40);
  EXPECT_LT(t->drawnRect().height, 20);
}

TEST_F(LabelTest, SizeTagsScaleWithTheCanvasLikeTheFontSize) {
  canvas->scaleFactor = 2;
  Text* plain = MakeRect("Plain", {50, 50}, {100, 100})->AddComponent<Text>();
  plain->text = "Hg";
  plain->fontSize = 20;
  Text* tagged = MakeRect("Tagged", {150, 50}, {100, 100})->AddComponent<Text>();
  tagged->text = "<size=20>Hg</size>";
  // The label's own 8 must not show. The tag's 20 is doubled to 40 pixels like the plain label's
  // size; an unscaled tag would come out half as tall.
  tagged->fontSize = 8;
  UiMesh mesh;
  plain->Populate(mesh);
  tagged->Populate(mesh);
  EXPECT_GT(plain->drawnRect().height, 30) << "20 canvas units are 40 pixels";
  EXPECT_FLOAT_EQ(tagged->drawnRect().height, plain->drawnRect().height);
  EXPECT_FLOAT_EQ(tagged->drawnRect().width, plain->drawnRect().width);
}

}  // namespace
}  // namespace engine::testing
