#pragma once
/// The store platform the build is for.

#include <string>
#include <utility>

#include "engine/scene/fields.hpp"

namespace Oskavel::Tools {

/// Bit values.
enum class Platform : int { NONE = 0, PC_WINDOWS = 1, IOS = 2, ANDROID = 4, AMAZON = 8 };

/// The member name ("ANDROID"); "" for a value that is not a member.
[[nodiscard]] std::string ToString(Platform platform);

struct PlatformIdentifier {
  /// Fixed per build; this build is an Android build.
  static constexpr Platform platform = Platform::ANDROID;
};

}  // namespace Oskavel::Tools

template <>
struct engine::EnumNames<Oskavel::Tools::Platform> {
  using P = Oskavel::Tools::Platform;
  static constexpr std::pair<P, const char*> values[] = {{P::NONE, "NONE"},
                                                         {P::PC_WINDOWS, "PC_WINDOWS"},
                                                         {P::IOS, "IOS"},
                                                         {P::ANDROID, "ANDROID"},
                                                         {P::AMAZON, "AMAZON"}};
};
