/*
 * Turns text into positioned glyph quads in three passes. Rich-text runs are first flattened into
 * code points that each carry their own font, size and colour; these are then broken into lines
 * with pen positions relative to the line's start; last, the lines are measured and placed from
 * the top down. Alignment needs the total height, so no quad is added before every line is
 * measured.
 */
#include "engine/ui/text_layout.hpp"

#include <cmath>

#include "engine/text/rich_text.hpp"
#include "engine/text/unicode.hpp"

namespace engine {

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  // The overload called here moves `i` past the bytes it reads, so the loop has no step of its
  // own.
  for (size_t i = 0; i < s.size();) out.push_back(DecodeUtf8(s, i));
  return out;
}

namespace {

struct Item {
  uint32_t cp = 0;
  Font* font = nullptr;
  std::shared_ptr<Texture2D> atlas;
  int size = 14;
  Color color{1, 1, 1, 1};
  float x = 0;  // pen position in the line
  float advance = 0;
};

struct Line {
  std::vector<Item> items;
  float width = 0;
  float ascent = 0;
  float height = 0;
};

}  // namespace

Rect LayoutText(std::string_view text, const TextSettings& s, const Rect& rect, UiMesh& mesh) {
  std::vector<Item> items;
  for (const TextRun& run : ParseRichText(text, s.richText)) {
    const auto style =
        static_cast<FontStyle>(static_cast<int>(s.fontStyle) | (run.bold ? 1 : 0) | (run.italic ? 2 : 0));
    // Only tag sizes are scaled: <size=20> with a `tagScale` of 1.5 gives 30, while `fontSize` is
    // used as it stands.
    const int size =
        run.size ? std::max(1, static_cast<int>(std::lround(static_cast<float>(*run.size) * s.tagScale)))
                 : s.fontSize;
    const Color color = run.color.value_or(s.color);
    for (uint32_t cp : DecodeUtf8(run.text)) {
      Font* font = Font::For(cp, s.font.get(), style);
      items.push_back({cp, font, font->atlas(), size, color});
    }
  }

  std::vector<Line> lines(1);
  auto endLine = [&] { lines.emplace_back(); };
  size_t lastSpace = std::string::npos;  // index in the current line
  for (const Item& source : items) {
    if (source.cp == '\n') {
      endLine();
      lastSpace = std::string::npos;
      continue;
    }
    Item item = source;
    item.advance = item.font->GetGlyph(item.cp, item.size).advance;
    Line* line = &lines.back();
    if (!line->items.empty()) {
      const Item& prev = line->items.back();
      if (prev.font == item.font && prev.size == item.size)
        line->width += item.font->Kerning(prev.cp, item.cp, item.size);
    }
    item.x = line->width;
    // Spaces may hang past the edge, and an empty line takes its first glyph however wide, so
    // every line makes progress. With width 50, advances of 10 and no kerning, "abc def" overflows
    // at "e" (50 + 10): "d" is carried over, the space is dropped, and "e" follows at 10.
    if (s.wrap && item.cp != ' ' && item.x + item.advance > rect.width && !line->items.empty()) {
      // Move the word after the last space to a new line, or break inside it.
      std::vector<Item> carried;
      if (lastSpace != std::string::npos) {
        carried.assign(line->items.begin() + static_cast<long>(lastSpace) + 1, line->items.end());
        line->items.resize(lastSpace);
      }
      endLine();
      // `endLine` may reallocate `lines`, so the old pointer must not be used after it.
      line = &lines.back();
      for (Item& c : carried) {
        c.x = line->width;
        line->width += c.advance;
        line->items.push_back(c);
      }
      lastSpace = std::string::npos;
      item.x = line->width;
    }
    if (item.cp == ' ') lastSpace = line->items.size();
    line->items.push_back(item);
    line->width = item.x + item.advance;
  }

  float total = 0;
  for (Line& line : lines) {
    // Trailing spaces do not count for alignment.
    while (!line.items.empty() && line.items.back().cp == ' ') line.items.pop_back();
    // Measured again because wrapping and trimming remove items without updating the width.
    line.width = line.items.empty() ? 0 : line.items.back().x + line.items.back().advance;
    // A line without items takes the base font's metrics, so blank lines keep their height.
    const Font* font =
        line.items.empty() ? (s.font ? s.font.get() : Font::Default(s.fontStyle).get()) : nullptr;
    if (font != nullptr) {
      line.ascent = font->Ascent(s.fontSize);
      line.height = font->LineHeight(s.fontSize);
    }
    for (const Item& it : line.items) {
      line.ascent = std::max(line.ascent, it.font->Ascent(it.size));
      line.height = std::max(line.height, it.font->LineHeight(it.size));
    }
    line.height *= s.lineSpacing;
    total += line.height;
  }

  const int a = static_cast<int>(s.alignment);
  // Relies on the enumerators' values: `MiddleRight` is 5, giving column 2 and row 1.
  const int column = a % 3;
  const int row = a / 3;
  // Top edge of the block, with y growing upward: for a total of 40 in a rectangle from 0 to 100
  // it is 100, 70 or 40.
  float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + total * 0.5f : rect.yMin() + total;
  // The bounds start inside out, so the first quad sets both corners.
  Vector2 lo{rect.xMax(), rect.yMax()};
  Vector2 hi{rect.xMin(), rect.yMin()};
  for (const Line& line : lines) {
    const float baseline = std::round(top - line.ascent);
    const float left = std::round(column == 0   ? rect.xMin()
                                  : column == 1 ? rect.center().x - line.width * 0.5f
                                                : rect.xMax() - line.width);
    for (const Item& it : line.items) {
      const Font::Glyph& g = it.font->GetGlyph(it.cp, it.size);
      // A glyph without width draws nothing and leaves the bounds alone; its advance is already in
      // the later pen positions.
      if (g.size.x <= 0) continue;
      const Rect quad{std::round(left + it.x) + g.offset.x, baseline + g.offset.y, g.size.x, g.size.y};
      mesh.AddQuad(it.atlas, quad, g.uv, it.color);
      lo = glm::min(lo, quad.min());
      hi = glm::max(hi, quad.max());
    }
    top -= line.height;
  }
  return hi.x >= lo.x ? Rect::MinMax(lo, hi) : Rect{};
}

}  // namespace engine
