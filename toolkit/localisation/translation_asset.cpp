/*
 * Maintains a translation table and picks its active language. Languages and texts are parallel
 * lists matched by position, so adding or removing a language goes through every category down to
 * every entry, and loading and merging both check the text counts. Categories and entries are
 * found by name when edited but by index when read, so edits that remove or reorder them change
 * what a stored index refers to. The chosen language is cached in the table until it is set again.
 */
#include "toolkit/localisation/translation_asset.hpp"

#include <algorithm>

#include "engine/app/application.hpp"

namespace Oskavel::Tools {

TUMBO_DATA_ASSET(TranslationAsset, "Oskavel.Tools.TranslationAsset");

namespace {
using Lang = engine::SystemLanguage;

bool Has(const std::vector<Lang>& langs, Lang lang) {
  return std::find(langs.begin(), langs.end(), lang) != langs.end();
}
}  // namespace

void TranslationEntry::RemoveTextLanguage(int index) {
  if (index < 0 || index >= NbLang()) return;
  texts.erase(texts.begin() + index);
}

// Counts the given entries, not the distinct names: given "Play", "Play", "Quit" with only "Play"
// present, the result is 2.
int TranslationCategory::ContainsEntry(const std::vector<TranslationEntry>& entriesTest) const {
  return static_cast<int>(std::count_if(entriesTest.begin(), entriesTest.end(),
                                        [&](const TranslationEntry& e) { return ContainsEntry(e); }));
}

int TranslationCategory::IndexOfEntry(const TranslationEntry& entry) const {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == entry.name) return static_cast<int>(i);
  }
  return -1;
}

// Replacing moves an entry to the end and shifts the later ones down: A, B merged with a new A
// becomes B, A, so B goes from index 1 to 0. If the given list repeats a name, its last entry
// wins. The list must not be this category's own `entries`, which change during the loop.
void TranslationCategory::MergeKeepNew(const std::vector<TranslationEntry>& newEntries) {
  for (const TranslationEntry& e : newEntries) {
    if (const int i = IndexOfEntry(e); i >= 0) entries.erase(entries.begin() + i);
    entries.push_back(e);
  }
}

void TranslationCategory::MergeKeepPresent(const std::vector<TranslationEntry>& newEntries) {
  for (const TranslationEntry& e : newEntries) {
    // The test sees entries appended earlier in this loop, so of two given entries with the same
    // new name only the first is kept. Present entries keep their indices.
    if (!ContainsEntry(e)) entries.push_back(e);
  }
}

void TranslationCategory::AddEntriesLanguage() {
  for (TranslationEntry& e : entries) e.AddTextLanguage();
}

void TranslationCategory::RemoveEntriesLanguage(int index) {
  for (TranslationEntry& e : entries) e.RemoveTextLanguage(index);
}

void TranslationAsset::Describe(engine::Fields<TranslationAsset>& f) {
  f.Add("categories", &TranslationAsset::categories)
      .Add("langs", &TranslationAsset::langs)
      .Add("simulateLang", &TranslationAsset::simulateLang)
      .Add("simulatedLang", &TranslationAsset::simulatedLang)
      .Add("cachedLang", &TranslationAsset::cachedLang)
      .Add("cached", &TranslationAsset::cached);
}

void TranslationAsset::OnLoad(engine::LoadContext& ctx) {
  engine::PointerScope inCategories(ctx, "categories");
  for (size_t c = 0; c < categories.size(); ++c) {
    engine::PointerScope inCategory(ctx, c);
    engine::PointerScope inEntries(ctx, "entries");
    for (size_t e = 0; e < categories[c].entries.size(); ++e) {
      const TranslationEntry& entry = categories[c].entries[e];
      // Matching entries leave before the inner scopes are created, so those exist only while a
      // mismatch is being reported.
      if (entry.texts.size() == langs.size()) continue;
      engine::PointerScope inEntry(ctx, e);
      engine::PointerScope inTexts(ctx, "texts");
      ctx.Fail("\"" + entry.name + "\" has " + std::to_string(entry.texts.size()) + " texts for " +
               std::to_string(langs.size()) + " languages");
    }
  }
}

const std::string* TranslationAsset::GetText(int category, int entry) {
  return GetText(category, entry, GetActiveLangIndex());
}

// With English and Chinese in the table, a traditional Chinese device gets Chinese. With only
// simplified Chinese, a traditional Chinese device gets English, since the last mapping accepts
// plain Chinese alone.
Lang TranslationAsset::ChooseActiveLang() {
  const Lang device = engine::Application::systemLanguage();
  Lang chosen = Lang::English;
  if (Has(langs, device)) {
    chosen = device;
  } else if (Has(langs, Lang::Chinese) &&
             (device == Lang::ChineseSimplified || device == Lang::ChineseTraditional)) {
    chosen = Lang::Chinese;
  } else if (Has(langs, Lang::ChineseSimplified) && device == Lang::Chinese) {
    chosen = Lang::ChineseSimplified;
  }
  cachedLang = chosen;
  // The English fallback is held too, so a language added later is not considered until the choice
  // is reset.
  cached = true;
  return chosen;
}

void TranslationAsset::SetCachedLang(Lang value) {
  cachedLang = value;
  // Set even for Unknown; `GetActiveLang` tests the value as well as the flag, so that case still
  // leads to a new choice.
  cached = true;
}

// The pointer leads into the vector and is valid only until a category is added or removed.
TranslationCategory* TranslationAsset::FirstNamed(std::string_view name) {
  for (TranslationCategory& c : categories) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

bool TranslationAsset::AddCategory(std::string_view name) {
  if (name.empty()) name = "Category";
  if (FirstNamed(name) != nullptr) return false;
  categories.emplace_back(std::string(name));
  return true;
}

bool TranslationAsset::RemoveCategory(std::string_view name) {
  TranslationCategory* c = FirstNamed(name);
  if (c == nullptr) return false;
  // The pointer's distance from the start of the storage gives the index to erase. Later
  // categories move down by one, so a label storing category 2 reads the former category 3 after
  // category 1 is removed.
  categories.erase(categories.begin() + (c - categories.data()));
  return true;
}

bool TranslationAsset::ClearCategory(std::string_view name) {
  TranslationCategory* c = FirstNamed(name);
  if (c == nullptr) return false;
  c->entries.clear();
  return true;
}

bool TranslationAsset::RenameCategory(std::string_view oldName, std::string_view newName) {
  if (FirstNamed(newName) != nullptr) return false;
  // Searches from the back, unlike the other edits: with two categories named A, renaming A to B
  // gives A, B.
  for (auto it = categories.rbegin(); it != categories.rend(); ++it) {
    if (it->name != oldName) continue;
    it->name = std::string(newName);
    return true;
  }
  return false;
}

int TranslationAsset::CheckMerge(std::string_view name, const std::vector<TranslationEntry>& entries) const {
  for (const TranslationCategory& c : categories) {
    if (c.name == name) return c.ContainsEntry(entries);
  }
  return -1;
}

bool TranslationAsset::MergeCategory(std::string_view name, const std::vector<TranslationEntry>& entries,
                                     bool hardMerge) {
  // All counts are checked before anything is merged, so one bad entry cannot leave a partial
  // merge.
  for (const TranslationEntry& e : entries) {
    if (e.texts.size() != langs.size()) return false;
  }
  TranslationCategory* c = FirstNamed(name);
  if (c == nullptr) return false;
  if (hardMerge) {
    c->MergeKeepNew(entries);
  } else {
    c->MergeKeepPresent(entries);
  }
  return true;
}

void TranslationAsset::AddLanguage(Lang newL) {
  // A repeated language would add a text that is never shown, because the index lookup stops at
  // the first match.
  if (Has(langs, newL)) return;
  langs.push_back(newL);
  for (TranslationCategory& c : categories) c.AddEntriesLanguage();
}

void TranslationAsset::RemoveLanguage(Lang newL) {
  const auto it = std::find(langs.begin(), langs.end(), newL);
  if (it == langs.end()) return;
  // The position must be taken while the language is still listed, as it tells which text to drop.
  // Removing French from English, French, Spanish gives index 1, and "Play", "Jouer", "Jugar"
  // becomes "Play", "Jugar", with Spanish now at 1 in both lists.
  const int index = static_cast<int>(it - langs.begin());
  for (TranslationCategory& c : categories) c.RemoveEntriesLanguage(index);
  langs.erase(it);
}

}  // namespace Oskavel::Tools
