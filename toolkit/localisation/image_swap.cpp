/*
 * Picks one sprite from the language list whenever the object is enabled and writes it to an image
 * handle looked up once.
 */
#include "toolkit/localisation/image_swap.hpp"

#include "engine/app/application.hpp"
#include "engine/scene/component_type.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::Tools {

TUMBO_COMPONENT(ImageSwap, "Oskavel.Tools.ImageSwap");

void ImageSwap::OnEnable() {
  // `init` is set even when no image is found, so the lookup is not repeated on later enables.
  if (!init) {
    refer = gameObject().GetComponent<engine::Image>();
    init = true;
  }
  engine::Image* image = refer.Get();
  if (image == nullptr || Traduction.empty()) return;
  const engine::SystemLanguage device = engine::Application::systemLanguage();
  size_t english = 0;
  for (size_t i = 0; i < Traduction.size(); ++i) {
    if (Traduction[i].lang == device) {
      image->sprite = Traduction[i].sprite;
      return;
    }
    // Each English entry overwrites the index, which starts at 0: with French, English, English
    // and a German device, entry 2 is shown.
    if (Traduction[i].lang == engine::SystemLanguage::English) english = i;
  }
  image->sprite = Traduction[english].sprite;
}

}  // namespace Oskavel::Tools
