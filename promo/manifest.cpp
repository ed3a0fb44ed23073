/*
 * Parses manifest text through string views, copying no text until a bundle's name is stored. Both
 * entry points read the version with the same helper, so they agree on what a version is. The main
 * manifest's reader then splits the text into lines and walks the bundle blocks, returning a
 * default result at the first thing it cannot read, so a caller never sees a partly filled list.
 */
#include "promo/manifest.hpp"

#include <charconv>
#include <cstdint>
#include <optional>

namespace Oskavel::TumboPub {

namespace {

constexpr size_t kVersionLabel = 21;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<int> ParseInt(std::string_view s) {
  s = Trim(s);
  // `std::from_chars` takes a leading minus but no plus, so one plus is removed by hand; "+-5" is
  // refused here because it would otherwise read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// A text ending in "\n" gives a last empty line, which counts, and even an empty text gives one
// line, so `lines[0]` exists.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::optional<int> LineVersion(std::string_view line) {
  if (line.size() <= kVersionLabel) return std::nullopt;
  return ParseInt(line.substr(kVersionLabel));
}

/// The text after the first ":" up to the next one, trimmed.
std::optional<std::string_view> Field(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view rest = line.substr(colon + 1);
  const size_t next = rest.find(':');
  if (next != std::string_view::npos) rest = rest.substr(0, next);
  return Trim(rest);
}

}  // namespace

int GetVersionText(std::string_view manifestText) {
  const size_t end = manifestText.find('\n');
  return LineVersion(manifestText.substr(0, end)).value_or(-1);
}

DownloadDatas LoadManifest(std::string_view manifestText) {
  if (manifestText.empty()) return {};
  const std::vector<std::string_view> lines = SplitLines(manifestText);
  const std::optional<int> version = LineVersion(lines[0]);
  if (!version) return {};
  const int count = static_cast<int>(lines.size());
  DownloadDatas result;
  result.version = *version;
  const int bundles = count >= kManifestHeader ? (count - kManifestHeader) / kBundleInfosSize : 0;
  result.datas.resize(bundles);
  int k = 0;
  // With 12 to 14 lines the blocks start at 4 and 8 and up to two leftover lines are ignored; with
  // 15 the loop reaches index 12 as a third block while the list has only two places, so the
  // manifest is refused.
  for (int first = kManifestHeader; first < count - 2; first += kBundleInfosSize, ++k) {
    const int nameLine = first + 1;
    const int valueLine = first + 3;
    if (k >= bundles || valueLine >= count) return {};
    const std::optional<std::string_view> name = Field(lines[nameLine]);
    const std::optional<std::string_view> valueText = Field(lines[valueLine]);
    if (!name || !valueText) return {};
    const std::optional<int> value = ParseInt(*valueText);
    if (!value) return {};
    auto bundle = std::make_shared<BundleDatas>();
    bundle->name = std::string(*name);
    bundle->value = *value;
    result.datas[k] = std::move(bundle);
  }
  return result;
}

}  // namespace Oskavel::TumboPub
