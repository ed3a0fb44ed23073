#pragma once
/// A sorting layer picked in the editor.

#include "engine/scene/fields.hpp"

namespace Oskavel::Tools::Property {

struct SortingLayerEnum {
  /// Position in the editor's list of sorting layers.
  int index = 0;
  /// The engine's id of the sorting layer, which renderers are given.
  int id = 0;

  static void Describe(engine::Fields<SortingLayerEnum>& f) {
    f.Add("index", &SortingLayerEnum::index).Add("id", &SortingLayerEnum::id);
  }
};

}  // namespace Oskavel::Tools::Property
