#pragma once
/// `ImageSwap`: shows the picture of the device's language on this object's
/// UI image, each time it is enabled. The first entry of `Traduction` whose
/// `lang` is the device's language (`engine::Application::systemLanguage`,
/// compared as it is: no Chinese mapping, no English fallback) gives its
/// sprite; when none matches, the last English entry does, or the first
/// entry when none is English. An empty list, or an object without an
/// image, changes nothing.

#include <vector>

#include "engine/app/system_language.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/image.hpp"

namespace Oskavel::Tools {

struct ImgLang {
  engine::Sprite sprite;
  engine::SystemLanguage lang = engine::SystemLanguage::English;

  static void Describe(engine::Fields<ImgLang>& f) {
    f.Add("sprite", &ImgLang::sprite).Add("lang", &ImgLang::lang);
  }
};

class ImageSwap : public engine::MonoBehaviour {
 public:
  std::vector<ImgLang> Traduction;
  /// This object's image, taken on the first enable.
  engine::Handle<engine::Image> refer;
  bool init = false;

  static void Describe(engine::Fields<ImageSwap>& f) { f.Add("Traduction", &ImageSwap::Traduction); }

  void OnEnable() override;
};

}  // namespace Oskavel::Tools
