#pragma once
/// One raw input event as a source delivers it, before the input system
/// derives the frame's state from it.

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/input/key_code.hpp"

namespace engine {

enum class InputEventType {
  TouchDown,
  TouchMove,
  TouchUp,
  TouchCancel,
  MouseMove,
  MouseDown,
  MouseUp,
  KeyDown,
  KeyUp,
  ScreenSize,
};

/// A plain record; the factories fill the fields each type uses and leave the
/// others at their defaults.
struct InputEvent {
  InputEventType type = InputEventType::MouseMove;
  /// The system's finger id (any number) for touch events.
  std::int64_t finger = 0;
  /// Screen pixels, origin bottom-left, y up: the finger's or the mouse's
  /// position for touch events and `MouseMove`.
  Vector2 position{0, 0};
  /// False for a touch up or cancel that keeps the finger's last position.
  bool hasPosition = true;
  /// Mouse button: 0 left, 1 right, 2 middle.
  int button = 0;
  KeyCode key = KeyCode::None;
  /// Screen size in pixels for `ScreenSize`.
  Vector2Int screenSize{0, 0};
  /// Made up by the system from another device (a mouse event from a touch, a
  /// touch from the mouse); the input system ignores it.
  bool synthesized = false;

  [[nodiscard]] static InputEvent TouchDown(std::int64_t finger, Vector2 position) {
    return {.type = InputEventType::TouchDown, .finger = finger, .position = position};
  }
  [[nodiscard]] static InputEvent TouchMove(std::int64_t finger, Vector2 position) {
    return {.type = InputEventType::TouchMove, .finger = finger, .position = position};
  }
  [[nodiscard]] static InputEvent TouchUp(std::int64_t finger, Vector2 position) {
    return {.type = InputEventType::TouchUp, .finger = finger, .position = position};
  }
  /// An up at the finger's last position.
  [[nodiscard]] static InputEvent TouchUp(std::int64_t finger) {
    return {.type = InputEventType::TouchUp, .finger = finger, .hasPosition = false};
  }
  [[nodiscard]] static InputEvent TouchCancel(std::int64_t finger) {
    return {.type = InputEventType::TouchCancel, .finger = finger, .hasPosition = false};
  }
  [[nodiscard]] static InputEvent MouseMove(Vector2 position) {
    return {.type = InputEventType::MouseMove, .position = position};
  }
  [[nodiscard]] static InputEvent MouseDown(int button) {
    return {.type = InputEventType::MouseDown, .button = button};
  }
  [[nodiscard]] static InputEvent MouseUp(int button) {
    return {.type = InputEventType::MouseUp, .button = button};
  }
  [[nodiscard]] static InputEvent KeyDown(KeyCode key) {
    return {.type = InputEventType::KeyDown, .key = key};
  }
  [[nodiscard]] static InputEvent KeyUp(KeyCode key) { return {.type = InputEventType::KeyUp, .key = key}; }
  [[nodiscard]] static InputEvent ScreenSize(Vector2Int size) {
    return {.type = InputEventType::ScreenSize, .screenSize = size};
  }

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace engine
