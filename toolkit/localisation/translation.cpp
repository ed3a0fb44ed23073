#include "toolkit/localisation/translation.hpp"

#include "engine/content/resources.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/operations.hpp"
#include "engine/scene/world.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(Translation, "Oskavel.Tools.Translation");

namespace {
const std::string kEmpty;

struct SharedTable {
  explicit SharedTable(engine::World&) {}
  bool loaded = false;
  engine::Handle<TranslationAsset> table;
};
}  // namespace

TranslationAsset* Translation::tr() {
  engine::World* world = engine::World::Current();
  if (world == nullptr) return nullptr;
  SharedTable& shared = world->Attachment<SharedTable>();
  if (!shared.loaded) {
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
  _texts.clear();
  _tmpTexts.clear();
  _labelsAt = ~uint64_t{0};
  for (engine::Text* text : gameObject().GetComponents<engine::Text>()) {
    if (auto* rich = dynamic_cast<engine::RichTextLabel*>(text)) {
      _tmpTexts.emplace_back(rich);
    } else {
      _texts.emplace_back(text);
    }
  }
}

void Translation::OnEnable() { Apply(); }

void Translation::Apply() {
  TranslationAsset* table = translations.Get();
  if (table == nullptr || entry < 0 || category < 0) return;
  const std::string* active = table->ActiveTexts();
  if (_placeAt != table->Version() || _placeCategory != category || _placeEntry != entry) FindPlace(*table);
  const std::string& shown = _place >= 0 ? active[_place] : kEmpty;
  if (_labelsAt != engine::detail::gObjectDeletions) FindLabels();
  if (_label != nullptr) {
    _label->text = shown;
  } else {
    for (engine::Text* t : _labels) t->text = shown;
  }
}

void Translation::FindPlace(TranslationAsset& table) {
  _place = table.ActiveIndex(category, entry);
  _placeCategory = category;
  _placeEntry = entry;
  _placeAt = table.Version();
}

void Translation::FindLabels() {
  _labels.clear();
  for (const auto& label : _texts) {
    if (engine::Text* t = label.Get()) _labels.push_back(t);
  }
  for (const auto& label : _tmpTexts) {
    if (engine::RichTextLabel* t = label.Get()) _labels.push_back(t);
  }
  _label = _labels.size() == 1 ? _labels[0] : nullptr;
  _labelsAt = engine::detail::gObjectDeletions;
}

void Translation::ChooseLanguage(engine::SystemLanguage language) {
  TranslationAsset* table = translations.Get();
  if (table == nullptr) return;
  table->SetCachedLang(language);
  for (Translation* label : engine::FindObjectsOfType<Translation>()) {
    if (label->translations.Get() == table) label->Apply();
  }
}

}  // namespace Oskavel::Tools
