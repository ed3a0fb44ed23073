/*
 * Looks names up by exact value, so combined bits such as 6 give "".
 */
#include "toolkit/core/platform_identifier.hpp"

namespace Oskavel::Tools {

std::string ToString(Platform platform) {
  for (const auto& [value, name] : engine::EnumNames<Platform>::values) {
    if (value == platform) return name;
  }
  return "";
}

}  // namespace Oskavel::Tools
