#pragma once
/// The device's back key: pressed in a frame when the Escape key (on Android
/// the back key arrives as Escape), the input button "Cancel" or the key
/// named "escape" went down in that frame.

#include "engine/input/input.hpp"

namespace Oskavel::Tools {

[[nodiscard]] inline bool BackKeyPressed() {
  return engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetButtonDown("Cancel") ||
         engine::Input::GetKeyDown("escape");
}

}  // namespace Oskavel::Tools
