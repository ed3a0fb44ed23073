#pragma once
/// Named input buttons: a small fixed table from a button name to the keys
/// that press it. A button is down in a frame when one of its keys went down,
/// held while one of them is held, and up when one of them went up.
///
/// | name     | keys   |
/// |----------|--------|
/// | "Cancel" | Escape |
/// | "Submit" | Return |
/// | "Jump"   | Space  |

#include <span>
#include <string_view>

#include "engine/input/key_code.hpp"

namespace engine {

/// The keys of the button with that name (exact, case-sensitive); empty for a
/// name that is not in the table.
[[nodiscard]] std::span<const KeyCode> InputButtonKeys(std::string_view name);

}  // namespace engine
