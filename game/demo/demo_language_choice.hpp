#pragma once
/// Demo wiring: a drop-down's choice of language for testing the labels.
/// Option i of the drop-down stands for `languages[i]`. `Choose(i)` makes it
/// the device language (`engine::Application::SetSystemLanguage`) and the
/// active language of the labels' table (`label`'s `ChooseLanguage`, which
/// fills every label again); an index outside the list is logged and does
/// nothing. At start the drop-down shows the option of the table's active
/// language, without choosing it again.

#include <vector>

#include "engine/app/system_language.hpp"
#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/ui/dropdown.hpp"
#include "toolkit/localisation/translation.hpp"

namespace Oskavel::TumboKruffel {

class DemoLanguageChoice : public engine::MonoBehaviour {
 public:
  std::vector<engine::SystemLanguage> languages;
  engine::Handle<engine::Dropdown> dropdown;
  /// A label of the table whose language is chosen.
  engine::Handle<Tools::Translation> label;

  void Choose(int index);
  void Start() override;

  static void Describe(engine::Fields<DemoLanguageChoice>& f) {
    f.Add("languages", &DemoLanguageChoice::languages)
        .Add("dropdown", &DemoLanguageChoice::dropdown)
        .Add("label", &DemoLanguageChoice::label);
    f.Operation<&DemoLanguageChoice::Choose>("Choose");
  }
};

}  // namespace Oskavel::TumboKruffel
