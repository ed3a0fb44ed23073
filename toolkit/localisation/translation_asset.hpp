#pragma once
/// The translation table: categories of named entries, each entry one text
/// per language of the table, in the order of `langs`. The game's shared
/// table is the resource "TranslationsAsset" (see translation.hpp). In a
/// resource file:
///
///     {"type": "Oskavel.Tools.TranslationAsset",
///      "langs": ["English", "French"],
///      "categories": [{"name": "Menu", "entries": [
///          {"name": "Play", "texts": ["Play", "Jouer"]}]}]}
///
/// Every entry holds exactly as many texts as the table has languages; a
/// file that breaks this is rejected with an error naming the entry. A text
/// that a language does not have yet (one added by `AddLanguage`) is empty.
///
/// The active language (`GetActiveLang`) is chosen once and then held in
/// `cachedLang`: the device's language (`engine::Application::systemLanguage`)
/// when the table has it; else Chinese (6) for simplified or traditional
/// Chinese when the table has 6; else simplified Chinese (40) for Chinese
/// when the table has 40; else English, whether or not the table has it (a
/// table without English then gives index -1, and labels become empty).

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/system_language.hpp"
#include "engine/content/scriptable_object.hpp"

namespace Oskavel::Tools {

class TranslationEntry {
 public:
  std::string name;
  /// One text per language of the table.
  std::vector<std::string> texts;

  TranslationEntry() = default;
  TranslationEntry(std::string name, std::vector<std::string> texts)
      : name(std::move(name)), texts(std::move(texts)) {}

  [[nodiscard]] const std::string& Name() const { return name; }
  [[nodiscard]] int NbLang() const { return static_cast<int>(texts.size()); }
  [[nodiscard]] const std::vector<std::string>& Text() const { return texts; }

  /// One more, empty, text at the end.
  void AddTextLanguage() { texts.emplace_back(); }
  /// Without the text at `index`, the others keeping their order; an index
  /// outside the texts changes nothing.
  void RemoveTextLanguage(int index);

  static void Describe(engine::Fields<TranslationEntry>& f) {
    f.Add("name", &TranslationEntry::name).Add("texts", &TranslationEntry::texts);
  }
};

class TranslationCategory {
 public:
  std::string name;
  std::vector<TranslationEntry> entries;

  TranslationCategory() = default;
  explicit TranslationCategory(std::string name) : name(std::move(name)) {}
  TranslationCategory(std::string name, std::vector<TranslationEntry> entries)
      : name(std::move(name)), entries(std::move(entries)) {}

  [[nodiscard]] const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  [[nodiscard]] int NbEntries() const { return static_cast<int>(entries.size()); }
  [[nodiscard]] std::vector<TranslationEntry>& Entries() { return entries; }

  /// An entry of the same name is present.
  [[nodiscard]] bool ContainsEntry(const TranslationEntry& entryTest) const {
    return IndexOfEntry(entryTest) >= 0;
  }
  /// How many of the given entries are present by name.
  [[nodiscard]] int ContainsEntry(const std::vector<TranslationEntry>& entriesTest) const;
  /// Index of the first entry with that name, or -1.
  [[nodiscard]] int IndexOfEntry(const TranslationEntry& entry) const;
  /// Each given entry replaces the entry of its name (the old one removed,
  /// the new one appended at the end), or is appended when its name is new.
  void MergeKeepNew(const std::vector<TranslationEntry>& newEntries);
  /// Only the given entries whose names are new are appended.
  void MergeKeepPresent(const std::vector<TranslationEntry>& newEntries);
  void AddEntriesLanguage();
  void RemoveEntriesLanguage(int index);

  static void Describe(engine::Fields<TranslationCategory>& f) {
    f.Add("name", &TranslationCategory::name).Add("entries", &TranslationCategory::entries);
  }
};

class TranslationAsset : public engine::ScriptableObject {
 public:
  using Lang = engine::SystemLanguage;

  /// Addressed by index.
  std::vector<TranslationCategory> categories;
  /// The table's languages; text i of an entry is in language i.
  std::vector<Lang> langs;
  /// Editor preview settings; the running game ignores them.
  bool simulateLang = false;
  Lang simulatedLang = Lang::English;
  /// The chosen active language, once `cached`.
  Lang cachedLang = Lang::Unknown;
  bool cached = false;

  static void Describe(engine::Fields<TranslationAsset>& f);
  /// Rejects an entry whose text count is not the number of languages.
  void OnLoad(engine::LoadContext& ctx) override;

  /// The text of the entry in the active language.
  [[nodiscard]] const std::string* GetText(int category, int entry);
  /// The text at index `lang` of the entry, or null when an index is
  /// negative or outside its list.
  [[nodiscard]] const std::string* GetText(int category, int entry, int lang) const {
    if (category < 0 || entry < 0 || lang < 0 || category >= static_cast<int>(categories.size()))
      return nullptr;
    const TranslationCategory& c = categories[static_cast<size_t>(category)];
    if (entry >= c.NbEntries()) return nullptr;
    const TranslationEntry& e = c.entries[static_cast<size_t>(entry)];
    return lang < e.NbLang() ? &e.texts[static_cast<size_t>(lang)] : nullptr;
  }
  /// The active language (see the top of this file); chosen at the first
  /// call, and again after `SetCachedLang(Unknown)`.
  [[nodiscard]] Lang GetActiveLang() {
    return cached && cachedLang != Lang::Unknown ? cachedLang : ChooseActiveLang();
  }
  /// Index of the active language in `langs`, or -1.
  [[nodiscard]] int GetActiveLangIndex() {
    const Lang active = GetActiveLang();
    for (size_t i = 0; i < langs.size(); ++i) {
      if (langs[i] == active) return static_cast<int>(i);
    }
    return -1;
  }
  /// `cachedLang` when `cached`, else Unknown (42).
  [[nodiscard]] Lang CachedLang() const { return cached ? cachedLang : Lang::Unknown; }
  /// Forces `value` from now on; Unknown (42) makes the next
  /// `GetActiveLang` choose again.
  void SetCachedLang(Lang value);
  [[nodiscard]] const std::vector<Lang>& Langs() const { return langs; }
  [[nodiscard]] const std::vector<TranslationCategory>& Categories() const { return categories; }

  // Editing; names compare exactly.

  /// An empty name becomes "Category". False when a category of that name
  /// exists; else appends an empty one.
  bool AddCategory(std::string_view name);
  /// Removes the first category of that name; false when there is none.
  bool RemoveCategory(std::string_view name);
  /// Empties the first category of that name; false when there is none.
  bool ClearCategory(std::string_view name);
  /// False when a category is named `newName` already or none is named
  /// `oldName`; else renames the last category named `oldName`.
  bool RenameCategory(std::string_view oldName, std::string_view newName);
  /// -1 when no category has that name; else how many of the entries the
  /// first such category holds by name.
  [[nodiscard]] int CheckMerge(std::string_view name, const std::vector<TranslationEntry>& entries) const;
  /// Merges into the first category of that name (`MergeKeepNew` when
  /// `hardMerge`, else `MergeKeepPresent`). False, changing nothing, when an
  /// entry's text count is not the number of languages or no category has
  /// that name.
  bool MergeCategory(std::string_view name, const std::vector<TranslationEntry>& entries, bool hardMerge);
  /// A language not yet in `langs` is appended, and every entry gets one
  /// more, empty, text.
  void AddLanguage(Lang newL);
  /// A language in `langs` loses its text in every entry, then its place.
  void RemoveLanguage(Lang newL);

 private:
  [[nodiscard]] TranslationCategory* FirstNamed(std::string_view name);
  /// Steps 2 to 7 of the choice: from the device's language, then held.
  Lang ChooseActiveLang();
};

}  // namespace Oskavel::Tools
