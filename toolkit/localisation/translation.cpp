/*
 * Connects labels to a translation table that several components can share. `Awake` must run
 * before the labels can be filled, since it settles the table and sorts the labels into two lists;
 * `Apply` then looks up the text by category, entry and active language index. The language is
 * state of the table, not of the component, so `ChooseLanguage` changes it there and refreshes the
 * other users of the same table.
 */
#include "toolkit/localisation/translation.hpp"

#include "engine/content/resources.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/operations.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(Translation, "Oskavel.Tools.Translation");

namespace {
// A named string lets `Apply` bind a reference in both cases without copying the text.
const std::string kEmpty;

struct SharedTable {
  explicit SharedTable(engine::World&) {}
  bool loaded = false;
  engine::Handle<TranslationAsset> table;
};
}  // namespace

// The table is kept as an attachment of the current world rather than in a static, so each world
// does its own lookup.
TranslationAsset* Translation::tr() {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return nullptr;
  SharedTable& shared = world->Attachment<SharedTable>();
  if (!shared.loaded) {
    // Marked before the load, so a missing resource is not looked up again on later calls.
    shared.loaded = true;
    shared.table = engine::Resources::Load<TranslationAsset>("TranslationsAsset");
  }
  return shared.table.Get();
}

void Translation::Describe(engine::Fields<Translation>& f) {
  f.Add("translations", &Translation::translations)
      .Add("category", &Translation::category)
      .Add("catName", &Translation::catName)
      .Add("entry", &Translation::entry)
      .Add("entName", &Translation::entName);
  f.Operation<&Translation::ChooseLanguage>("ChooseLanguage");
}

void Translation::Awake() {
  if (!translations) translations = tr();
  texts.clear();
  tmpTexts.clear();
  for (engine::Text* text : gameObject().GetComponents<engine::Text>()) {
    // The cast comes first because a rich-text label is also an `engine::Text`; this way each
    // label lands in exactly one list.
    if (auto* rich = dynamic_cast<engine::RichTextLabel*>(text)) {
      tmpTexts.emplace_back(rich);
    } else {
      texts.emplace_back(text);
    }
  }
}

void Translation::OnEnable() { Apply(); }

void Translation::Apply() {
  TranslationAsset* table = translations.Get();
  if (table == nullptr || entry < 0 || category < 0) return;
  // An active language missing from the table gives index -1, for which `GetText` returns null,
  // and the labels are then cleared.
  const std::string* text = table->GetText(category, entry, table->GetActiveLangIndex());
  const std::string& shown = text != nullptr ? *text : kEmpty;
  for (const auto& label : texts) {
    if (engine::Text* t = label.Get()) t->text = shown;
  }
  for (const auto& label : tmpTexts) {
    if (engine::RichTextLabel* t = label.Get()) t->text = shown;
  }
}

void Translation::ChooseLanguage(engine::SystemLanguage language) {
  TranslationAsset* table = translations.Get();
  if (table == nullptr) return;
  // The language must be set before the loop, because each `Apply` reads it back from the table.
  table->SetCachedLang(language);
  for (Translation* label : engine::FindObjectsOfType<Translation>()) {
    // Labels using another table keep their text, as that table's language has not changed.
    if (label->translations.Get() == table) label->Apply();
  }
}

}  // namespace Oskavel::Tools
