#pragma once
/// Static input queries for game code. Each reads the input system of the
/// current world (`World::Current()`); without a world, every query reads
/// false, zero or empty. The state is the one sampled at the start of this
/// frame.

#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/touch.hpp"

namespace engine {

class InputSystem;

class Input {
 public:
  /// The current world's input system, or none.
  [[nodiscard]] static InputSystem* system();

  [[nodiscard]] static int touchCount();
  /// An index outside [0, touchCount()) gives an empty `Touch` (finger id -1).
  [[nodiscard]] static Touch GetTouch(int index);
  /// Valid until the next frame.
  [[nodiscard]] static const std::vector<Touch>& touches();

  /// 0 left, 1 right, 2 middle.
  [[nodiscard]] static bool GetMouseButtonDown(int button);
  [[nodiscard]] static bool GetMouseButton(int button);
  [[nodiscard]] static bool GetMouseButtonUp(int button);
  /// Screen pixels, origin bottom-left, z 0.
  [[nodiscard]] static Vector3 mousePosition();

  [[nodiscard]] static bool GetKeyDown(KeyCode key);
  [[nodiscard]] static bool GetKey(KeyCode key);
  [[nodiscard]] static bool GetKeyUp(KeyCode key);
  /// Keys by name as `KeyCodeName` spells them ("escape", "space"). An
  /// unknown name reads false and logs one error per name.
  [[nodiscard]] static bool GetKeyDown(std::string_view name);
  [[nodiscard]] static bool GetKey(std::string_view name);
  [[nodiscard]] static bool GetKeyUp(std::string_view name);

  /// Named buttons ("Cancel", "Submit", "Jump"). An unknown name reads false
  /// and logs one error per name.
  [[nodiscard]] static bool GetButtonDown(std::string_view name);
  [[nodiscard]] static bool GetButton(std::string_view name);
  [[nodiscard]] static bool GetButtonUp(std::string_view name);

  /// True when a key or a mouse button went down this frame.
  [[nodiscard]] static bool anyKeyDown();
  /// Key and mouse-button queries read false for the rest of this frame.
  static void ResetInputAxes();
};

}  // namespace engine
