/*
 * Turns label markup into runs of uniformly styled text in one left-to-right pass. Plain
 * characters gather in a buffer; an accepted tag first flushes that buffer as a run in the old
 * style, then changes the style. An opening tag pushes its kind and the style it replaces on a
 * stack, from which the matching closing tag restores it. Tags still open at the end apply to the
 * rest of the text.
 */
#include "engine/text/rich_text.hpp"

#include <charconv>

namespace engine {
namespace {

struct Style {
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;
  std::optional<int> size;
};

enum class Tag { Bold, Italic, Color, Size };

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view v) {
  static const std::pair<const char*, Color> names[] = {
      {"red", {1, 0, 0, 1}},       {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},      {"magenta", {1, 0, 1, 1}},  {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.65f, 0, 1}}};
  for (const auto& [name, color] : names) {
    if (v == name) return color;
  }
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  Color c{0, 0, 0, 1};
  // Six digits fill red, green and blue and leave alpha at 1; eight reach index 3 and set alpha.
  // "#FF8000" gives 1, 128/255 and 0.
  for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
    unsigned value = 0;
    const char* b = v.data() + 1 + i * 2;
    const auto [end, ec] = std::from_chars(b, b + 2, value, 16);
    // Parsing stops at the first character that is no hex digit, so a pair like "1G" succeeds with
    // one digit and is caught by the end check.
    if (ec != std::errc() || end != b + 2) return std::nullopt;
    c[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
  }
  return c;
}

std::vector<TextRun> ParseRichText(std::string_view text, bool richText) {
  std::vector<TextRun> runs;
  if (!richText) {
    runs.push_back(TextRun{.text = std::string(text), .color = std::nullopt, .size = std::nullopt});
    return runs;
  }
  std::vector<std::pair<Tag, Style>> stack;
  Style style;
  std::string current;
  auto flush = [&] {
    // Adjacent tags make no empty run, and empty rich text gives no runs at all.
    if (current.empty()) return;
    runs.push_back({current, style.bold, style.italic, style.color, style.size});
    current.clear();
  };
  auto close = [&](Tag tag) {
    // Closes the innermost tag or nothing: in "<b><i>x</b>" the "</b>" stays as text and the style
    // stays bold italic.
    if (stack.empty() || stack.back().first != tag) return false;
    flush();
    style = stack.back().second;
    stack.pop_back();
    return true;
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
    if (end == std::string_view::npos) {
      current += text[i++];
      continue;
    }
    const std::string_view tag = text.substr(i + 1, end - i - 1);
    bool handled = false;
    auto open = [&](Tag t, auto change) {
      flush();
      stack.emplace_back(t, style);
      change(style);
      handled = true;
    };
    if (tag == "b") {
      open(Tag::Bold, [](Style& s) { s.bold = true; });
    } else if (tag == "i") {
      open(Tag::Italic, [](Style& s) { s.italic = true; });
    } else if (tag.starts_with("color=")) {
      if (const auto c = ParseHtmlColor(tag.substr(6))) open(Tag::Color, [&](Style& s) { s.color = c; });
    } else if (tag.starts_with("size=")) {
      int size = 0;
      const std::string_view n = tag.substr(5);
      const auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), size);
      // The number must fill the whole value and be positive, so "12px" and "0" leave the tag as
      // text.
      if (ec == std::errc() && p == n.data() + n.size() && size > 0)
        open(Tag::Size, [&](Style& s) { s.size = size; });
    } else if (tag == "/b") {
      handled = close(Tag::Bold);
    } else if (tag == "/i") {
      handled = close(Tag::Italic);
    } else if (tag == "/color") {
      handled = close(Tag::Color);
    } else if (tag == "/size") {
      handled = close(Tag::Size);
    }
    if (handled) {
      i = end + 1;
    } else {
      // Consumes just the "<", so a tag further in is still found: "<<b>" gives a literal "<" and
      // then bold.
      current += text[i++];
    }
  }
  flush();
  return runs;
}

}  // namespace engine
