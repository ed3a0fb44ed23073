#pragma once
/// `BaseDecoration`: shows one themed set of objects per part. `Apply(part,
/// theme)` walks the part's list in order and makes each entry's object
/// active exactly when its theme number is `theme`; entries without an
/// object are skipped, and a part outside the three does nothing.

#include <vector>

#include "engine/core/handle.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "engine/scene/game_object.hpp"

namespace Oskavel::TumboKruffel {

class BaseDecoration : public engine::MonoBehaviour {
 public:
  enum class BasePart : int { Glitter = 0, Decoration = 1, Topping = 2 };

  /// An object shown for one theme.
  struct ThemedObject {
    engine::Handle<engine::GameObject> target;
    int theme = 0;
    static void Describe(engine::Fields<ThemedObject>& f) {
      f.Add("target", &ThemedObject::target).Add("theme", &ThemedObject::theme);
    }
  };

  std::vector<ThemedObject> topping;
  std::vector<ThemedObject> decoration;
  std::vector<ThemedObject> glitter;

  void Apply(BasePart part, int theme);

  static void Describe(engine::Fields<BaseDecoration>& f);
};

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::BaseDecoration::BasePart> {
  using P = Oskavel::TumboKruffel::BaseDecoration::BasePart;
  static constexpr std::pair<P, const char*> values[] = {
      {P::Glitter, "Glitter"}, {P::Decoration, "Decoration"}, {P::Topping, "Topping"}};
};
