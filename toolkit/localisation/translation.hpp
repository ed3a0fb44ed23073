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

  /// This label's table; the shared one when left unset.
  engine::Handle<TranslationAsset> translations;
  /// Every plain UI text and every rich-text label on this object, collected
  /// when the component is created.
  std::vector<engine::Handle<engine::Text>> texts;
  std::vector<engine::Handle<engine::RichTextLabel>> tmpTexts;
  int category = -1;
  /// For the editor only.
  std::string catName;
  int entry = -1;
  /// For the editor only.
  std::string entName;

  static void Describe(engine::Fields<Translation>& f);

  void Awake() override;
  void OnEnable() override;
  /// Sets the labels to the entry's text in the table's active language.
  void Apply();
  /// Makes `language` the active language of this label's table and applies
  /// it at once to every active `Translation` of the loaded scenes that uses
  /// that table (a scene's language choice calls it).
  void ChooseLanguage(engine::SystemLanguage language);
};

}  // namespace Oskavel::Tools
