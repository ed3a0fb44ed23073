#pragma once
/// `SystemLanguage`: languages as the platform numbers them. Scene and data
/// files give a language as its number or its member name ("French").

#include <optional>
#include <string_view>
#include <utility>

#include "engine/scene/fields.hpp"

namespace engine {

enum class SystemLanguage : int {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

/// The language of a POSIX locale name ("fr_FR.UTF-8", "zh_Hant_TW",
/// "pt-BR"): its language code decides, case-insensitively; a territory or
/// script is read for Chinese only. "zh" with the script Hans or the
/// territory CN or SG is ChineseSimplified, with Hant or TW, HK or MO
/// ChineseTraditional, else Chinese. "", "C" and "POSIX" (the locale of a
/// system where none is chosen) are English; a language code outside the
/// list is Unknown.
[[nodiscard]] SystemLanguage SystemLanguageFromLocale(std::string_view locale);

/// The member whose name is `name` (case-insensitive), or none.
[[nodiscard]] std::optional<SystemLanguage> SystemLanguageNamed(std::string_view name);

/// The member's name ("French"); "Unknown" for a number outside the list.
[[nodiscard]] const char* SystemLanguageName(SystemLanguage language);

/// The member whose number `text` writes in decimal ("14" is French), or
/// none for anything else (a sign, spaces, a number outside 0 to 42).
[[nodiscard]] std::optional<SystemLanguage> SystemLanguageNumbered(std::string_view text);

}  // namespace engine

template <>
struct engine::EnumNames<engine::SystemLanguage> {
  using L = engine::SystemLanguage;
  static constexpr std::pair<L, const char*> values[] = {
      {L::Afrikaans, "Afrikaans"},
      {L::Arabic, "Arabic"},
      {L::Basque, "Basque"},
      {L::Belarusian, "Belarusian"},
      {L::Bulgarian, "Bulgarian"},
      {L::Catalan, "Catalan"},
      {L::Chinese, "Chinese"},
      {L::Czech, "Czech"},
      {L::Danish, "Danish"},
      {L::Dutch, "Dutch"},
      {L::English, "English"},
      {L::Estonian, "Estonian"},
      {L::Faroese, "Faroese"},
      {L::Finnish, "Finnish"},
      {L::French, "French"},
      {L::German, "German"},
      {L::Greek, "Greek"},
      {L::Hebrew, "Hebrew"},
      {L::Hungarian, "Hungarian"},
      {L::Icelandic, "Icelandic"},
      {L::Indonesian, "Indonesian"},
      {L::Italian, "Italian"},
      {L::Japanese, "Japanese"},
      {L::Korean, "Korean"},
      {L::Latvian, "Latvian"},
      {L::Lithuanian, "Lithuanian"},
      {L::Norwegian, "Norwegian"},
      {L::Polish, "Polish"},
      {L::Portuguese, "Portuguese"},
      {L::Romanian, "Romanian"},
      {L::Russian, "Russian"},
      {L::SerboCroatian, "SerboCroatian"},
      {L::Slovak, "Slovak"},
      {L::Slovenian, "Slovenian"},
      {L::Spanish, "Spanish"},
      {L::Swedish, "Swedish"},
      {L::Thai, "Thai"},
      {L::Turkish, "Turkish"},
      {L::Ukrainian, "Ukrainian"},
      {L::Vietnamese, "Vietnamese"},
      {L::ChineseSimplified, "ChineseSimplified"},
      {L::ChineseTraditional, "ChineseTraditional"},
      {L::Unknown, "Unknown"},
  };
};
