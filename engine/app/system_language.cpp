/*
 * Maps locale strings, names and numbers to a `SystemLanguage`, and a language back to its name. A
 * locale is stripped of codeset and modifier, split into lower-case parts and looked up by its
 * first part; only Chinese also looks at the parts that follow. An unrecognised locale gives
 * Unknown, whereas an unrecognised name or number gives no value, so a caller can tell a bad
 * setting from a choice of Unknown.
 */
#include "engine/app/system_language.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: `std::tolower` is undefined for negative values other
  // than EOF, which bytes beyond ASCII can be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

/// ISO 639 codes, with the older and the regional codes that locales still use.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

// Expects lower-case parts without the leading "zh". The single part "tw" gives
// ChineseTraditional; an empty list, or parts it does not know, gives plain Chinese.
SystemLanguage ChineseOf(const std::vector<std::string>& subtags) {
  // A script says more than a territory: zh_Hant_CN is traditional.
  for (const std::string& s : subtags) {
    if (s == "hans") return SystemLanguage::ChineseSimplified;
    if (s == "hant") return SystemLanguage::ChineseTraditional;
  }
  for (const std::string& s : subtags) {
    if (s == "cn" || s == "sg") return SystemLanguage::ChineseSimplified;
    if (s == "tw" || s == "hk" || s == "mo") return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or a tag with '-' between parts.
  locale = locale.substr(0, locale.find_first_of(".@"));
  // The codeset is gone by now, so "C.UTF-8" arrives as "C" and is English too.
  if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::English;
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = locale.find_first_of("_-", start);
    // With no separator left `end` is npos, and `substr` clamps the oversized length to what
    // remains. "pt_BR" gives "pt" and then "br".
    parts.push_back(Lower(locale.substr(start, end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  for (const auto& [code, language] : kCodes) {
    if (parts.front() != code) continue;
    if (language != SystemLanguage::Chinese) return language;
    // The splitting loop pushed at least one part, so `begin() + 1` is valid; for a bare "zh" it
    // equals the end and the list is empty.
    return ChineseOf({parts.begin() + 1, parts.end()});
  }
  return SystemLanguage::Unknown;
}

std::optional<SystemLanguage> SystemLanguageNamed(std::string_view name) {
  const std::string wanted = Lower(name);
  for (const auto& [value, member] : EnumNames<SystemLanguage>::values) {
    if (Lower(member) == wanted) return value;
  }
  return std::nullopt;
}

const char* SystemLanguageName(SystemLanguage language) {
  for (const auto& [value, member] : EnumNames<SystemLanguage>::values) {
    if (value == language) return member;
  }
  return "Unknown";
}

std::optional<SystemLanguage> SystemLanguageNumbered(std::string_view text) {
  int number = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be one number: "12x" stops at the x, and " 5" and "+5" do not parse at
  // all. A number too large for int sets `ec`.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Unknown serves as the highest number accepted; the values below it are not checked against the
  // name table.
  if (number < 0 || number > static_cast<int>(SystemLanguage::Unknown)) return std::nullopt;
  return static_cast<SystemLanguage>(number);
}

}  // namespace engine
