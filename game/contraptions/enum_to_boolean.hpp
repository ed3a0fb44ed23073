#pragma once
/// `EnumToBoolean`: a setting that switches a property on (`True`), off
/// (`False`) or leaves it as it is (`Unchange`).

#include <cstdint>
#include <utility>

#include "engine/scene/fields.hpp"

namespace Oskavel::TumboKruffel {

enum class EnumToBoolean : int32_t { Unchange = 0, True = 1, False = 2 };

/// Applies the setting to `value`.
inline void Apply(EnumToBoolean setting, bool& value) {
  if (setting != EnumToBoolean::Unchange) value = setting == EnumToBoolean::True;
}

}  // namespace Oskavel::TumboKruffel

template <>
struct engine::EnumNames<Oskavel::TumboKruffel::EnumToBoolean> {
  using E = Oskavel::TumboKruffel::EnumToBoolean;
  static constexpr std::pair<E, const char*> values[] = {
      {E::Unchange, "Unchange"}, {E::True, "True"}, {E::False, "False"}};
};
