#pragma once
/// A physics layer picked in the editor.

#include <cstdint>

#include "engine/scene/fields.hpp"

namespace Oskavel::Tools::Property {

struct LayerMaskEnum {
  /// Position in the editor's list.
  int index = 0;
  /// The engine's physics layer number.
  int id = 0;

  /// The single-layer mask: 1 shifted left by the low five bits of `id`.
  [[nodiscard]] int BitMask() const {
    return static_cast<int>(uint32_t{1} << (static_cast<uint32_t>(id) & 31u));
  }

  static void Describe(engine::Fields<LayerMaskEnum>& f) {
    f.Add("index", &LayerMaskEnum::index).Add("id", &LayerMaskEnum::id);
  }
};

}  // namespace Oskavel::Tools::Property
