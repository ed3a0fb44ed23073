#pragma once
/// Rich-text markup of labels: <b>...</b>, <i>...</i>, <color=#RRGGBB> or
/// <color=#RRGGBBAA> or a colour name (red, green, blue, white, black,
/// yellow, cyan, magenta, grey, orange) ... </color>, and <size=N> ... </size>
/// in the label's font-size units (a `Text` scales both by its canvas). Tags nest. A tag that is malformed or
/// unknown, or a closing tag without its opening one, stays in the text as written. Without rich text the
/// whole string is one run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;
  std::optional<int> size;
};

[[nodiscard]] std::vector<TextRun> ParseRichText(std::string_view text, bool richText = true);
/// "#RRGGBB", "#RRGGBBAA" or a colour name; none when malformed.
[[nodiscard]] std::optional<Color> ParseHtmlColor(std::string_view value);

}  // namespace engine
