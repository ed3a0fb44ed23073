#pragma once
/// `Translation`: fills the labels of its object with one entry of the
/// translation table (translation_asset.hpp) in the active language, each
/// time it is enabled.
///
/// When created it takes the table `translations`, or the shared table `tr`
/// when that is not set (the resource "TranslationsAsset", loaded by the
/// first `Translation` of the world; a resource of another type, or none,
/// leaves `tr` none and such labels untouched), and collects this object's
/// plain UI texts and rich-text labels. Each enable sets every UI text, then
/// every rich-text label, to `GetText(category, entry)`; an index outside
/// the table empties them. A negative `category` or `entry` does nothing.
/// Nothing is logged.
///
/// An enable costs little more than copying the text: the entry's place in
/// the table's `ActiveTexts` is found again only when the table's version,
/// `category` or `entry` changed, and the labels are looked up again only
/// after `Awake` or after some object was deleted.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"
#include "toolkit/localisation/translation_asset.hpp"

namespace Oskavel::Tools {

class Translation : public engine::MonoBehaviour {
 public:
  /// The world's shared table, or null when it has none (loaded on the first
  /// call of the world).
  [[nodiscard]] static TranslationAsset* tr();

  // What an enable reads comes first, so that it shares the object's first
  // cache lines.

  /// This label's table; the shared one when left unset.
  engine::Handle<TranslationAsset> translations;
  int category = -1;
  int entry = -1;

 private:
  /// The entry's place in the table's `ActiveTexts` (-1: none), found for
  /// (`_placeCategory`, `_placeEntry`) in table version `_placeAt`.
  int _place = -1;
  int _placeCategory = -1;
  int _placeEntry = -1;
  uint64_t _placeAt = 0;
  /// `engine::detail::gObjectDeletions` when the labels were looked up;
  /// no count after `Awake`.
  uint64_t _labelsAt = ~uint64_t{0};
  /// The one label, or null when there are none or several (`_labels`).
  engine::Text* _label = nullptr;

 public:
  /// For the editor only.
  std::string catName;
  /// For the editor only.
  std::string entName;

  static void Describe(engine::Fields<Translation>& f);

  /// Every plain UI text and every rich-text label on this object, collected
  /// when the component is created.
  [[nodiscard]] const std::vector<engine::Handle<engine::Text>>& texts() const { return _texts; }
  [[nodiscard]] const std::vector<engine::Handle<engine::RichTextLabel>>& tmpTexts() const {
    return _tmpTexts;
  }

  void Awake() override;
  void OnEnable() override;
  /// Sets the labels to the entry's text in the table's active language.
  void Apply();
  /// Makes `language` the active language of this label's table and applies
  /// it at once to every active `Translation` of the loaded scenes that uses
  /// that table (a scene's language choice calls it).
  void ChooseLanguage(engine::SystemLanguage language);

 private:
  void FindPlace(TranslationAsset& table);
  void FindLabels();

  std::vector<engine::Handle<engine::Text>> _texts;
  std::vector<engine::Handle<engine::RichTextLabel>> _tmpTexts;
  /// The live labels of `texts`, then of `tmpTexts`, when there are several.
  std::vector<engine::Text*> _labels;
};

}  // namespace Oskavel::Tools
