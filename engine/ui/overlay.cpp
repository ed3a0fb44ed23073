/*
 * Collects quads for a recording mark or a message in a local `UiMesh` and sends them to the
 * display in one `Draw`. The dark backdrop is added first so that the dot and glyphs land over it.
 */
#include "engine/ui/overlay.hpp"

#include <algorithm>

#include "engine/render/display.hpp"
#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {
namespace {

const Color kBackdrop{0, 0, 0, 0.7f};
constexpr Rect kWholeTexture{0, 0, 1, 1};

}  // namespace

Rect RecordMarkRect(int targetWidth, int targetHeight) {
  constexpr float kWidth = 96;
  constexpr float kHeight = 36;
  constexpr float kMargin = 12;
  // y grows upward, so the top margin comes off the height: a 1280 x 720 target gives x 1172, y
  // 672.
  return {float(targetWidth) - kMargin - kWidth, float(targetHeight) - kMargin - kHeight, kWidth, kHeight};
}

void DrawRecordMark(Display& display) {
  if (!display.isOpen()) return;
  const Rect box = RecordMarkRect(display.width(), display.height());
  UiMesh mesh;
  mesh.AddQuad(nullptr, box, kWholeTexture, kBackdrop);
  const float dot = 14;
  // Centred vertically with 11 pixels above and below; it ends at 24, 8 pixels before the text
  // starts.
  mesh.AddQuad(nullptr, {box.x + 10, box.y + (box.height - dot) / 2, dot, dot}, kWholeTexture,
               kRecordMarkColor);
  LayoutText("REC",
             {.fontSize = 22,
              .color = kRecordMarkColor,
              .alignment = TextAnchor::MiddleLeft,
              .richText = false,
              .wrap = false,
              .fontStyle = FontStyle::Bold,
              .font = nullptr},
             {box.x + 32, box.y, box.width - 36, box.height}, mesh);
  mesh.Draw(display.graphics(), display.width(), display.height());
}

void DrawOverlayMessage(Display& display, std::string_view text) {
  if (!display.isOpen() || text.empty()) return;
  constexpr float kMargin = 10;
  const TextSettings settings{.fontSize = 16,
                              .color = {1, 1, 1, 1},
                              .alignment = TextAnchor::LowerLeft,
                              .richText = false,
                              .wrap = true,
                              .font = nullptr};
  // A target 20 pixels wide or narrower would otherwise leave a zero or negative width to wrap in.
  const float width = std::max(1.0f, float(display.width()) - 2 * kMargin);
  // Lay out once to learn the height, then draw the band under the text.
  UiMesh glyphs;
  // Only the returned bounds are used. Lower alignment grows the block upward from the margin, so
  // its top sets the band's height.
  const Rect covered = LayoutText(text, settings, {kMargin, kMargin, width, float(display.height())}, glyphs);
  UiMesh mesh;
  mesh.AddQuad(nullptr, {0, 0, float(display.width()), covered.yMax() + kMargin}, kWholeTexture, kBackdrop);
  LayoutText(text, settings, {kMargin, kMargin, width, float(display.height())}, mesh);
  mesh.Draw(display.graphics(), display.width(), display.height());
}

}  // namespace engine
