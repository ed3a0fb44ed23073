/*
 * Looks a button name up by linear search in a constant table.
 */
#include "engine/input/input_button.hpp"

#include <array>

namespace engine {
namespace {

struct Button {
  std::string_view name;
  std::array<KeyCode, 1> keys;
};

constexpr std::array<Button, 3> kButtons{{
    {"Cancel", {KeyCode::Escape}},
    {"Submit", {KeyCode::Return}},
    {"Jump", {KeyCode::Space}},
}};

}  // namespace

std::span<const KeyCode> InputButtonKeys(std::string_view name) {
  for (const Button& b : kButtons) {
    // `b` must stay a reference: the span points into `kButtons` itself.
    if (b.name == name) return b.keys;
  }
  return {};
}

}  // namespace engine
