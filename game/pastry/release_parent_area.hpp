#pragma once
/// `ReleaseParent_Area`: the pastry (tag "base") entering it is let go by
/// its current carrier, if any, then `onDetach` fires in order. Writes "Base
/// <collider's object> is released by <this object>" to the log.

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/fields.hpp"
#include "toolkit/playback/selector.hpp"

namespace Oskavel::TumboKruffel {

class ReleaseParent_Area : public engine::MonoBehaviour {
 public:
  std::vector<Tools::Selector> onDetach;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::Fields<ReleaseParent_Area>& f) {
    f.Add("onDetach", &ReleaseParent_Area::onDetach);
  }
};

}  // namespace Oskavel::TumboKruffel
