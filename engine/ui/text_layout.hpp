#pragma once
/// Lays out a label's text in its rectangle: rich-text runs, line breaks at
/// '\n', word wrapping at spaces when `wrap` is set (a word longer than the
/// line breaks between letters), then alignment of the block and of each
/// line. Glyphs are placed on whole pixels. Text that does not fit is drawn
/// past the rectangle, never cut.

#include <memory>
#include <string_view>

#include "engine/render/rect.hpp"
#include "engine/text/font.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine {

/// Values as stored in scene files.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

struct TextSettings {
  /// Pixels.
  int fontSize = 14;
  Color color{0.196f, 0.196f, 0.196f, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1;
  FontStyle fontStyle = FontStyle::Normal;
  /// Multiplies the sizes of <size=N> tags; a `Text` sets its canvas's
  /// scale, so tags count in the same units as its `fontSize`.
  float tagScale = 1;
  /// Null draws DejaVu Sans (bold and italic runs switch face); either way
  /// characters the face lacks fall back as font.hpp says.
  std::shared_ptr<Font> font;
};

/// Appends the glyph quads of `text` laid out in `rect` to `mesh` and returns
/// the rectangle the glyphs cover (empty for blank text).
Rect LayoutText(std::string_view text, const TextSettings& settings, const Rect& rect, UiMesh& mesh);

/// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
[[nodiscard]] std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
