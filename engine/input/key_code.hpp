#pragma once
/// Keyboard keys as the game names them, and their lower-case names ("escape",
/// "space", "a", "0", "up") used by recordings and by name look-ups.

#include <optional>
#include <string_view>

namespace engine {

/// The keys the engine tracks. Values are dense from 0 to `Count` so a key
/// indexes a table; `None` is no key.
enum class KeyCode {
  None,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

/// The key's name: "escape", "space", "return", "backspace", "tab", "delete",
/// "up", "down", "left", "right", "left shift", "right shift", "left ctrl",
/// "right ctrl", "left alt", "right alt", "a".."z", "0".."9", "f1".."f12";
/// "none" for `None`.
[[nodiscard]] std::string_view KeyCodeName(KeyCode key);

/// The key with that name (as `KeyCodeName` spells it, ASCII case ignored);
/// nothing for an unknown name. "none" is not a key and gives nothing.
[[nodiscard]] std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
