/*
 * Translates key codes to names and back through one table indexed by the code's value. Both
 * directions read that table, so a name given for a key leads back to the same key, except for
 * `None`.
 */
#include "engine/input/key_code.hpp"

#include <array>
#include <string>

namespace engine {
namespace {

// The table is built once, on the first call. Views returned by `KeyCodeName` point into it and
// stay valid because it is never changed afterwards.
const std::array<std::string, kKeyCodeCount>& Names() {
  static const std::array<std::string, kKeyCodeCount> names = [] {
    std::array<std::string, kKeyCodeCount> n{};
    const auto set = [&n](KeyCode k, std::string name) { n[static_cast<int>(k)] = std::move(name); };
    set(KeyCode::None, "none");
    set(KeyCode::Escape, "escape");
    set(KeyCode::Space, "space");
    set(KeyCode::Return, "return");
    set(KeyCode::Backspace, "backspace");
    set(KeyCode::Tab, "tab");
    set(KeyCode::Delete, "delete");
    set(KeyCode::UpArrow, "up");
    set(KeyCode::DownArrow, "down");
    set(KeyCode::LeftArrow, "left");
    set(KeyCode::RightArrow, "right");
    set(KeyCode::LeftShift, "left shift");
    set(KeyCode::RightShift, "right shift");
    set(KeyCode::LeftControl, "left ctrl");
    set(KeyCode::RightControl, "right ctrl");
    set(KeyCode::LeftAlt, "left alt");
    set(KeyCode::RightAlt, "right alt");
    // This and the next two loops need the letters, digits and function keys to stay consecutive
    // in the enum; a key inserted inside a run would take a wrong name.
    for (int i = 0; i < 26; ++i)
      set(static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), std::string(1, char('a' + i)));
    for (int i = 0; i < 10; ++i) {
      set(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), std::string(1, char('0' + i)));
    }
    for (int i = 0; i < 12; ++i)
      set(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), "f" + std::to_string(i + 1));
    return n;
  }();
  return names;
}

// Only `a` is lowered, so `b` must already be lower case: "Up" matches "up", but not the other way
// round.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCodeCount ? std::string_view(Names()[i]) : std::string_view("none");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // Starts at 1 to skip `None`.
  for (int i = 1; i < kKeyCodeCount; ++i) {
    if (SameIgnoringCase(name, Names()[i])) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace engine
