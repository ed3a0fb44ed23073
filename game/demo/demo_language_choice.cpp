/*
 * Translates between positions in `languages` and the language in use, in both directions:
 * `Choose` goes from an index to a language and applies it, `Start` goes from the table's active
 * language back to an index for the drop-down. Both rely on the options and the list having the
 * same order.
 */
#include "game/demo/demo_language_choice.hpp"

#include <algorithm>
#include <string>

#include "engine/app/application.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"
#include "toolkit/localisation/translation_asset.hpp"

namespace Oskavel::TumboKruffel {

TUMBO_COMPONENT(DemoLanguageChoice, "Oskavel.TumboKruffel.DemoLanguageChoice");

void DemoLanguageChoice::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(languages.size())) {
    engine::Log::Info("DemoLanguageChoice on " + gameObject().name + ": no language at " +
                      std::to_string(index));
    return;
  }
  const engine::SystemLanguage language = languages[static_cast<size_t>(index)];
  engine::Application::SetSystemLanguage(language);
  // The device language is set even when there is no label to refill.
  if (Tools::Translation* l = label.Get()) l->ChooseLanguage(language);
}

void DemoLanguageChoice::Start() {
  engine::Dropdown* d = dropdown.Get();
  Tools::Translation* l = label.Get();
  if (d == nullptr || l == nullptr || l->translations.Get() == nullptr) return;
  const engine::SystemLanguage active = l->translations->GetActiveLang();
  const auto at = std::find(languages.begin(), languages.end(), active);
  // A language listed twice selects its first position; one that is not listed leaves the
  // drop-down as it was.
  if (at != languages.end()) d->SetValueWithoutNotify(static_cast<int>(at - languages.begin()));
}

}  // namespace Oskavel::TumboKruffel
